#pragma once
// The kind of haptic tap a key press gives.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class HapticStyle { soft, standard, rigid };

// Every case, in declaration order.
template <> constexpr auto allCases<HapticStyle>() {
  return std::array{HapticStyle::soft, HapticStyle::standard, HapticStyle::rigid};
}
// The raw text: the case name.
std::string_view toRaw(HapticStyle hapticStyle);
// The case with that raw text; absent for any other text.
template <> std::optional<HapticStyle> fromRaw<HapticStyle>(std::string_view raw);

// JSON: the raw text; a text that names no case fails.
template <> struct JsonValue<HapticStyle> {
  static std::optional<HapticStyle> read(const Json& json);
  static Json write(HapticStyle hapticStyle) { return toRaw(hapticStyle); }
};

} // namespace tessel
