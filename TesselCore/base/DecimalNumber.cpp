#include "TesselCore/base/DecimalNumber.h"

#include <charconv>
#include <system_error>

namespace tessel {

std::optional<double> parseDecimalNumber(std::string_view text) {
  // from_chars takes a minus sign but not a plus sign; after a plus no second sign may follow.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) {
      return std::nullopt;
    }
  }
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (error != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return value;
}

} // namespace tessel
