/*
 * Converts style presets to raw texts and back, and reads them from JSON with `standard` standing
 * in for whatever cannot be matched.
 */
#include "TesselCore/look/KeyStyle.h"

namespace tessel {

std::string_view toRaw(KeyStyle keyStyle) {
  switch (keyStyle) {
  case KeyStyle::standard:
    return "standard";
  case KeyStyle::glass:
    return "glass";
  case KeyStyle::porcelain:
    return "porcelain";
  case KeyStyle::charcoal:
    return "charcoal";
  case KeyStyle::smoke:
    return "smoke";
  case KeyStyle::slab:
    return "slab";
  case KeyStyle::neonEdge:
    return "neonEdge";
  case KeyStyle::minimalWhite:
    return "minimalWhite";
  case KeyStyle::glowReturn:
    return "glowReturn";
  }
  return "standard";
}

template <> std::optional<KeyStyle> fromRaw<KeyStyle>(std::string_view raw) {
  for (const auto keyStyle : allCases<KeyStyle>()) {
    // Comparing with toRaw means a style reads back from exactly the text it is written as.
    if (toRaw(keyStyle) == raw) {
      return keyStyle;
    }
  }
  return std::nullopt;
}

std::optional<KeyStyle> JsonValue<KeyStyle>::read(const Json& json) {
  if (!json.is_string()) {
    return KeyStyle::standard;
  }
  // "Glass" matches no case because of its capital, so it reads as `standard`.
  return fromRaw<KeyStyle>(json.get_ref<const std::string&>()).value_or(KeyStyle::standard);
}

} // namespace tessel
