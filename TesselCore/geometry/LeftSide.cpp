/*
 * Converts the side column's choice to and from its raw text and reads it from JSON. fromRaw
 * searches by way of toRaw, so the switch alone decides the spelling in both directions.
 */
#include "TesselCore/geometry/LeftSide.h"

namespace tessel {

std::string_view toRaw(LeftSide side) {
  switch (side) {
  case LeftSide::keys:
    return "keys";
  case LeftSide::emoji:
    return "emoji";
  case LeftSide::clips:
    return "clips";
  case LeftSide::edit:
    return "edit";
  case LeftSide::numbers:
    return "numbers";
  case LeftSide::candidates:
    return "candidates";
  case LeftSide::none:
    return "none";
  case LeftSide::buttons:
    return "buttons";
  }
  // Reached only by a value cast from outside the enumeration.
  return "keys";
}

template <> std::optional<LeftSide> fromRaw<LeftSide>(std::string_view raw) {
  for (const auto side : allCases<LeftSide>()) {
    if (toRaw(side) == raw) {
      return side;
    }
  }
  return std::nullopt;
}

// The text "stickers" reads as keys, but the number 3 reads as absent. The type is tested first
// because get_ref throws on a value that is not a string.
std::optional<LeftSide> JsonValue<LeftSide>::read(const Json& json) {
  if (!json.is_string()) {
    return std::nullopt;
  }
  return fromRaw<LeftSide>(json.get_ref<const std::string&>()).value_or(LeftSide::keys);
}

} // namespace tessel
