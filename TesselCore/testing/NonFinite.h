#pragma once
// The non-finite doubles that tests feed to code which has to reject, clamp or skip them.

#include <limits>

namespace tessel::nonfinite {

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace tessel::nonfinite
