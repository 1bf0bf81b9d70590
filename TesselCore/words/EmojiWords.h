#pragma once
// Emoji for a reading: a fixed table of 69 readings, the emoji tests, and the choice of at most
// three emoji from the table, the host's own lookup and the user's earlier picks.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::EmojiWords {

// Most emoji that pick() returns.
inline constexpr std::size_t limit = 3;
// Beyond this many emoji found by the host's lookup, none of them is offered unless chosen
// before.
inline constexpr std::size_t maxFoundForExtras = 30;

// The table's emoji for a reading (canonically equal, whole reading), as stored: with their
// variation selectors. Empty for a reading that is not in the table.
const std::vector<std::string>& tableEmoji(std::string_view reading);

// True when the text is not empty and every character of it is an emoji character.
bool isEmoji(std::string_view text);

// The text without a trailing U+FE0F that follows a scalar shown as emoji anyway; any other
// text (a selector after a text-style scalar such as U+2764 included) as it is.
std::string clean(std::string_view text);

// Whether the first scalar of the text is a face.
bool isFace(std::string_view text);

// At most three emoji for a reading: the earlier picks that are still on offer, then the
// table's emoji, then (unless the lookup found more than 30) what the host's lookup found,
// with a non-face put first when the first three found are all faces; repeats dropped and
// every emoji cleaned.
std::vector<std::string> pick(std::string_view reading, const std::vector<std::string>& found,
                              const std::vector<std::string>& chosen);

} // namespace tessel::EmojiWords
