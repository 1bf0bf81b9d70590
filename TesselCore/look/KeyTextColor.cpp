/*
 * Converts label colour choices to raw texts and back, and reads them from JSON with an absent
 * result when nothing matches.
 */
#include "TesselCore/look/KeyTextColor.h"

namespace tessel {

std::string_view toRaw(KeyTextColor keyTextColor) {
  switch (keyTextColor) {
  case KeyTextColor::auto_:
    return "auto";
  case KeyTextColor::white:
    return "white";
  case KeyTextColor::black:
    return "black";
  }
  return "auto";
}

template <> std::optional<KeyTextColor> fromRaw<KeyTextColor>(std::string_view raw) {
  for (const auto keyTextColor : allCases<KeyTextColor>()) {
    if (toRaw(keyTextColor) == raw) {
      return keyTextColor;
    }
  }
  return std::nullopt;
}

std::optional<KeyTextColor> JsonValue<KeyTextColor>::read(const Json& json) {
  // For an absent result a key look keeps its own default, so "sparkle" ends up as auto there.
  return json.is_string() ? fromRaw<KeyTextColor>(json.get_ref<const std::string&>())
                          : std::nullopt;
}

} // namespace tessel
