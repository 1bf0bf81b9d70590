/*
 * Converts a panel side to and from its raw text; reading compares against toRaw(), so both
 * directions agree.
 */
#include "TesselCore/geometry/PanelSide.h"

namespace tessel {

std::string_view toRaw(PanelSide side) {
  switch (side) {
  case PanelSide::right:
    return "right";
  case PanelSide::left:
    return "left";
  }
  // Reached only by a value outside the enum.
  return "right";
}

template <> std::optional<PanelSide> fromRaw<PanelSide>(std::string_view raw) {
  for (const auto side : allCases<PanelSide>()) {
    if (toRaw(side) == raw) {
      return side;
    }
  }
  return std::nullopt;
}

std::optional<PanelSide> JsonValue<PanelSide>::read(const Json& json) {
  // get_ref needs a string, hence the type check first.
  return json.is_string() ? fromRaw<PanelSide>(json.get_ref<const std::string&>()) : std::nullopt;
}

} // namespace tessel
