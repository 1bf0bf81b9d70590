#include "TesselCore/base/DecimalInteger.h"

#include <charconv>
#include <system_error>

namespace tessel {

std::optional<std::int64_t> parseDecimalInteger(std::string_view text) {
  // from_chars takes a minus sign but not a plus sign; after a plus only digits may follow.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) {
      return std::nullopt;
    }
  }
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  if (error != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return value;
}

} // namespace tessel
