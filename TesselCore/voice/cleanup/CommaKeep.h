#pragma once
// Takes a tidied transcript back to the commas that the heard transcript justifies.

#include <string>
#include <string_view>

namespace tessel::CommaKeep {

// The tidied text without each 「、」 or 「，」 that stands between two characters that were
// neighbours in the heard text, unchanged and with no punctuation between them. Sentence ends,
// question and exclamation marks, and commas where the text was reworded or where the heard
// text had a mark, stay. Characters are grapheme clusters compared by canonical equivalence.
std::string dropAdded(std::string_view heard, std::string_view tidied);

} // namespace tessel::CommaKeep
