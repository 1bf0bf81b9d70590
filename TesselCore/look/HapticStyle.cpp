/*
 * Translates haptic styles to their stored texts and back, with the reverse search built on toRaw
 * so that both directions agree.
 */
#include "TesselCore/look/HapticStyle.h"

namespace tessel {

std::string_view toRaw(HapticStyle hapticStyle) {
  switch (hapticStyle) {
  case HapticStyle::soft:
    return "soft";
  case HapticStyle::standard:
    return "standard";
  case HapticStyle::rigid:
    return "rigid";
  }
  // Reached only by a value that is none of the cases, such as one made by a cast.
  return "soft";
}

template <> std::optional<HapticStyle> fromRaw<HapticStyle>(std::string_view raw) {
  for (const auto hapticStyle : allCases<HapticStyle>()) {
    if (toRaw(hapticStyle) == raw) {
      return hapticStyle;
    }
  }
  return std::nullopt;
}

std::optional<HapticStyle> JsonValue<HapticStyle>::read(const Json& json) {
  return json.is_string() ? fromRaw<HapticStyle>(json.get_ref<const std::string&>()) : std::nullopt;
}

} // namespace tessel
