#pragma once
// The side of the keyboard area that the key panel hugs.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class PanelSide { right, left };

// Every case, in declaration order.
template <> constexpr auto allCases<PanelSide>() {
  return std::array{PanelSide::right, PanelSide::left};
}
// The raw text: the case name.
std::string_view toRaw(PanelSide side);
// The side with that raw text; absent for any other text.
template <> std::optional<PanelSide> fromRaw<PanelSide>(std::string_view raw);

// JSON: the raw text alone; any other text fails.
template <> struct JsonValue<PanelSide> {
  static std::optional<PanelSide> read(const Json& json);
  static Json write(PanelSide side) { return toRaw(side); }
};

} // namespace tessel
