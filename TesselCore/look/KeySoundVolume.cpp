/*
 * Maps loudness levels to raw texts and back, and reads them from JSON without choosing a
 * fallback, leaving an absent value to the caller.
 */
#include "TesselCore/look/KeySoundVolume.h"

namespace tessel {

std::string_view toRaw(KeySoundVolume keySoundVolume) {
  switch (keySoundVolume) {
  case KeySoundVolume::small:
    return "small";
  case KeySoundVolume::medium:
    return "medium";
  case KeySoundVolume::large:
    return "large";
  }
  return "small";
}

template <> std::optional<KeySoundVolume> fromRaw<KeySoundVolume>(std::string_view raw) {
  for (const auto keySoundVolume : allCases<KeySoundVolume>()) {
    // The match is exact, so "small" is found while "Small" runs through the loop to an absent
    // result.
    if (toRaw(keySoundVolume) == raw) {
      return keySoundVolume;
    }
  }
  return std::nullopt;
}

std::optional<KeySoundVolume> JsonValue<KeySoundVolume>::read(const Json& json) {
  return json.is_string() ? fromRaw<KeySoundVolume>(json.get_ref<const std::string&>())
                          : std::nullopt;
}

} // namespace tessel
