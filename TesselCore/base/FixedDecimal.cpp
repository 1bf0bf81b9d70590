#include "TesselCore/base/FixedDecimal.h"

#include <algorithm>
#include <charconv>

namespace tessel {

std::string fixedDecimal(double value, int decimals) {
  constexpr int maxDecimals = 17;
  // Room for the longest fixed form: a sign, 309 integer digits, the point and the decimals.
  char text[1 + 309 + 1 + maxDecimals];
  const auto printed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                     std::clamp(decimals, 0, maxDecimals));
  return printed.ec == std::errc() ? std::string(text, printed.ptr) : std::string();
}

} // namespace tessel
