#pragma once
// The end of a dictation segment cut at a pause, where the recogniser has put a full stop even
// when the speaker only paused in mid-sentence.

#include <string>
#include <string_view>

namespace tessel::PauseEnding {

// The segment with its final 「。」 kept, turned into 「、」 or removed, by the longest ending of
// the text before it (of at least 2 characters) found in the keep, comma and drop lists; among
// endings of equal length the first found wins. Text without a final 「。」 is unchanged.
std::string fix(std::string_view text);

} // namespace tessel::PauseEnding
