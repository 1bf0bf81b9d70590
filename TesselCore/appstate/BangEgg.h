#pragma once
// A small surprise for a run of full-width exclamation marks typed before the cursor.

#include <cstddef>
#include <string_view>

namespace tessel::BangEgg {

// U+FF01 FULLWIDTH EXCLAMATION MARK; the half-width "!" does not count.
inline constexpr std::string_view mark = "！";
// Marks needed in a row.
inline constexpr std::size_t count = 10;

// True when the text ends with at least `count` characters that are each the mark.
bool triggered(std::string_view before);

} // namespace tessel::BangEgg
