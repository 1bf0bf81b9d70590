#pragma once
// Texts cut at a separator byte.

#include <string_view>
#include <vector>

namespace tessel {

// The parts of the text between separators, empty parts dropped: "a,,b," gives "a" and "b".
// The separator is an ASCII byte, so a cut never falls inside a UTF-8 sequence.
std::vector<std::string_view> nonEmptyParts(std::string_view text, char separator);

} // namespace tessel
