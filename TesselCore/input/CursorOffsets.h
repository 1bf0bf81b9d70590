#pragma once
// Caret steps as the UTF-16 offsets a host text field moves its caret by, from the text it
// reports before and after the caret. A missing text counts as empty; steps beyond the known
// text count one UTF-16 unit per character.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessel::CursorOffsets {

// The signed UTF-16 offset of a move by that many characters.
std::int64_t horizontal(int chars, std::optional<std::string_view> before,
                        std::optional<std::string_view> after);

// The signed UTF-16 offset of a move by that many lines, keeping the caret's column where the
// line is long enough; nothing when the move leaves the text. Only "\n" separates lines.
std::optional<std::int64_t> vertical(int lines, std::optional<std::string_view> before,
                                     std::optional<std::string_view> after);

} // namespace tessel::CursorOffsets
