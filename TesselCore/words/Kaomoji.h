#pragma once
// Kaomoji for short readings such as にこ or ぴえん.

#include <string>
#include <string_view>
#include <vector>

namespace tessel::Kaomoji {

// The kaomoji of the reading (matched whole and canonically, without folding), in order;
// empty for a reading without any.
std::vector<std::string> candidates(std::string_view reading);

} // namespace tessel::Kaomoji
