#pragma once
// The coarse loudness of the key sound.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"

namespace tessel {

enum class KeySoundVolume { small, medium, large };

// Enumerations with raw values share these names; each one specialises them for itself.
template <class E> constexpr auto allCases();
template <class E> std::optional<E> fromRaw(std::string_view raw);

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
