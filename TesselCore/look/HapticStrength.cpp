/*
 * Finds the strength for a stored integer by searching the cases, so a number outside 0 to 4, such
 * as 5, gives nothing instead of the nearest strength.
 */
#include "TesselCore/look/HapticStrength.h"

namespace tessel {

template <> std::optional<HapticStrength> fromRaw<HapticStrength>(std::int64_t raw) {
  for (const auto strength : allCases<HapticStrength>()) {
    if (toRaw(strength) == raw) {
      return strength;
    }
  }
  return std::nullopt;
}

std::optional<HapticStrength> JsonValue<HapticStrength>::read(const Json& json) {
  const auto raw = JsonValue<std::int64_t>::read(json);
  return raw ? fromRaw<HapticStrength>(*raw) : std::nullopt;
}

} // namespace tessel
