#pragma once
// The coarse loudness of the key sound.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeySoundVolume { small, medium, large };

// Every case, in declaration order.
template <> constexpr auto allCases<KeySoundVolume>() {
  return std::array{KeySoundVolume::small, KeySoundVolume::medium, KeySoundVolume::large};
}
// The raw text: the case name.
std::string_view toRaw(KeySoundVolume keySoundVolume);
// The case with that raw text; absent for any other text.
template <> std::optional<KeySoundVolume> fromRaw<KeySoundVolume>(std::string_view raw);

// JSON: the raw text; a text that names no case fails.
template <> struct JsonValue<KeySoundVolume> {
  static std::optional<KeySoundVolume> read(const Json& json);
  static Json write(KeySoundVolume keySoundVolume) { return toRaw(keySoundVolume); }
};

} // namespace tessel
