#pragma once
// The user's touch feedback: the haptic tap of a key press and the key sound, with two optional
// fine levels in percent that override the coarse choices; the haptic plans it gives, and the
// step lists offered for the touch settings.

#include <cstdint>
#include <optional>
#include <span>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/look/HapticStrength.h"
#include "TesselCore/look/HapticStyle.h"
#include "TesselCore/look/KeySound.h"
#include "TesselCore/look/KeySoundVolume.h"

namespace tessel {

// The kind of platform tap to play; not stored.
enum class HapticBase { soft, light, medium, rigid, heavy };

// One haptic tap: its kind and an intensity from 0 to 1.
struct HapticPlan {
  HapticBase base = HapticBase::light;
  double intensity = 0;

  bool operator==(const HapticPlan&) const = default;
};

// The plan a strength gives an event whose natural feedback is base at intensity; absent when
// the strength is off.
std::optional<HapticPlan> plan(HapticStrength strength, HapticBase base, double intensity);
// The base a style gives a key press.
HapticBase keyBase(HapticStyle style);
// Whether the sound plays notes of a scale (kalimba, xylo, harp).
bool isScale(KeySound sound);
// The volume factor of a coarse volume.
double amplitude(KeySoundVolume volume);

class TypingFeel {
public:
  HapticStyle hapticStyle = HapticStyle::standard;
  KeySound keySound = KeySound::none;

  // Sets every field as given; percents are kept, not cleared.
  TypingFeel(HapticStrength strength = HapticStrength::standard,
             HapticStyle style = HapticStyle::standard, KeySound sound = KeySound::none,
             KeySoundVolume volume = KeySoundVolume::medium,
             std::optional<std::int64_t> hapticPercent = std::nullopt,
             std::optional<std::int64_t> volumePercent = std::nullopt)
      : hapticStyle(style), keySound(sound), hapticStrength_(strength), keySoundVolume_(volume),
        hapticPercent_(hapticPercent), volumePercent_(volumePercent) {}

  static TypingFeel standard() { return TypingFeel(); }

  HapticStrength hapticStrength() const { return hapticStrength_; }
  // Also drops the haptic percent.
  void setHapticStrength(HapticStrength strength);
  KeySoundVolume keySoundVolume() const { return keySoundVolume_; }
  // Also drops the volume percent.
  void setKeySoundVolume(KeySoundVolume volume);
  // The fine levels, stored unclamped; readers clamp.
  std::optional<std::int64_t> hapticPercent() const { return hapticPercent_; }
  void setHapticPercent(std::optional<std::int64_t> percent) { hapticPercent_ = percent; }
  std::optional<std::int64_t> volumePercent() const { return volumePercent_; }
  void setVolumePercent(std::optional<std::int64_t> percent) { volumePercent_ = percent; }

  // The table percents of the coarse choices.
  static std::int64_t percent(HapticStrength strength);
  static std::int64_t percent(KeySoundVolume volume);

  // The haptic percent, or the strength's, in 0...100.
  std::int64_t hapticLevel() const;
  // Sets the nearest strength (the lower one on a tie; off only at or below 0), then the
  // clamped percent.
  void setHapticLevel(std::int64_t level);
  // The volume percent, or the volume's, in 0...100.
  std::int64_t volumeLevel() const;
  // Sets the nearest volume (the lower one on a tie), then the clamped percent.
  void setVolumeLevel(std::int64_t level);
  // The volume factor for the key sound, 0 to 1.
  double amplitude() const;
  // The plan for one event: the strength's plan without a percent, else one scaled by it.
  std::optional<HapticPlan> hapticPlan(HapticBase base, double intensity) const;

  bool operator==(const TypingFeel&) const = default;

private:
  friend struct TypingFeelFields;

  HapticStrength hapticStrength_;
  KeySoundVolume keySoundVolume_;
  std::optional<std::int64_t> hapticPercent_; // overrides the strength's level
  std::optional<std::int64_t> volumePercent_; // overrides the volume's level
};

struct TypingFeelFields {
  static constexpr auto table = std::tuple{
      field("hapticStrength", &TypingFeel::hapticStrength_),
      field("hapticStyle", &TypingFeel::hapticStyle),
      field("keySound", &TypingFeel::keySound),
      field("keySoundVolume", &TypingFeel::keySoundVolume_),
      field("hapticPercent", &TypingFeel::hapticPercent_),
      field("volumePercent", &TypingFeel::volumePercent_),
  };
};

// JSON: the four choices required ("hapticStrength" a number from 0 to 4), the two percentages
// (integers) when present. A choice that names no case fails the feel, except an unknown key
// sound, which reads as a known one.
template <> inline constexpr auto jsonFields<TypingFeel> = TypingFeelFields::table;

// The steps offered for three touch settings.
struct FeelSteps {
  static constexpr double flickSensitivity[] = {0.6, 0.8, 1.0, 1.25, 1.6};
  static constexpr double longPressDuration[] = {0.2, 0.3, 0.45}; // seconds
  static constexpr double cursorPointsPerChar[] = {14, 10, 7};    // slowest cursor first

  // The first step nearest to value (ties go to the earlier step); value itself when there are
  // no steps.
  static double nearest(double value, std::span<const double> steps);
};

} // namespace tessel
