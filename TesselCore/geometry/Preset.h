#pragma once
// The layout preset of the settings record. The size backup of the geometry code stores it too,
// so it lives here, below both.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class Preset { iphone18pro, oneHand, custom };

// Every preset, in declaration order.
template <> constexpr auto allCases<Preset>() {
  return std::array{Preset::iphone18pro, Preset::oneHand, Preset::custom};
}
// The raw text: the case name.
std::string_view toRaw(Preset preset);
// The preset with that raw text; absent for any other text.
template <> std::optional<Preset> fromRaw<Preset>(std::string_view raw);
// The Japanese name shown for the preset.
std::string_view title(Preset preset);

// JSON: the raw text; a text that names no preset fails, so a record from an unknown layout
// is not silently given another one.
template <> struct JsonValue<Preset> {
  static std::optional<Preset> read(const Json& json);
  static Json write(Preset preset) { return toRaw(preset); }
};

} // namespace tessel
