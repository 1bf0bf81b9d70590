#pragma once
// The user's touch feedback: the haptic tap of a key press and the key sound, with two optional
// fine levels in percent that override the coarse choices.

#include <cstdint>
#include <optional>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/look/HapticStrength.h"
#include "TesselCore/look/HapticStyle.h"
#include "TesselCore/look/KeySound.h"
#include "TesselCore/look/KeySoundVolume.h"

namespace tessel {

struct TypingFeel {
  HapticStrength hapticStrength = HapticStrength::standard;
  HapticStyle hapticStyle = HapticStyle::standard;
  KeySound keySound = KeySound::none;
  KeySoundVolume keySoundVolume = KeySoundVolume::medium;
  std::optional<std::int64_t> hapticPercent; // overrides the strength's level
  std::optional<std::int64_t> volumePercent; // overrides the volume's level

  bool operator==(const TypingFeel&) const = default;
};

// JSON: the four choices required ("hapticStrength" a number from 0 to 4), the two percentages
// (integers) when present. A choice that names no case fails the feel, except an unknown key
// sound, which reads as a known one.
template <>
inline constexpr auto jsonFields<TypingFeel> = std::tuple{
    field("hapticStrength", &TypingFeel::hapticStrength),
    field("hapticStyle", &TypingFeel::hapticStyle),
    field("keySound", &TypingFeel::keySound),
    field("keySoundVolume", &TypingFeel::keySoundVolume),
    field("hapticPercent", &TypingFeel::hapticPercent),
    field("volumePercent", &TypingFeel::volumePercent),
};

} // namespace tessel
