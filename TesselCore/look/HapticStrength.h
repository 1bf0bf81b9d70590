#pragma once
// How strong the haptic tap of a key press is; stored as the integers 0 to 4.

#include <array>
#include <cstdint>
#include <optional>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class HapticStrength { off = 0, weak = 1, lighter = 2, standard = 3, strong = 4 };

// Every strength, weakest first.
template <> constexpr auto allCases<HapticStrength>() {
  return std::array{HapticStrength::off, HapticStrength::weak, HapticStrength::lighter,
                    HapticStrength::standard, HapticStrength::strong};
}
// The raw value, 0 (off) to 4 (strong).
constexpr std::int64_t toRaw(HapticStrength strength) {
  return static_cast<std::int64_t>(strength);
}
// The strength with that raw value; absent outside 0 to 4.
template <> std::optional<HapticStrength> fromRaw<HapticStrength>(std::int64_t raw);

// JSON: the raw value as a number; any other value fails.
template <> struct JsonValue<HapticStrength> {
  static std::optional<HapticStrength> read(const Json& json);
  static Json write(HapticStrength strength) { return toRaw(strength); }
};

} // namespace tessel
