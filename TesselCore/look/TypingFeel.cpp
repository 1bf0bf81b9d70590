/*
 * Turns the user's touch settings into a haptic tap to play and a volume factor for the key sound.
 * Strength and volume each have a coarse choice and an optional percent; while the percent is
 * present it decides the result, and the coarse choice counts only without it. Storing a coarse
 * choice clears its percent, so the level setters store the choice first and the percent second. A
 * percent may be held outside 0 to 100, so the calculations bound it when they use it.
 */
#include "TesselCore/look/TypingFeel.h"

#include <algorithm>
#include <cmath>

namespace tessel {

namespace {

HapticBase heavierBase(HapticBase base) {
  return base == HapticBase::soft || base == HapticBase::light ? HapticBase::medium
                                                               : HapticBase::heavy;
}

double clampedIntensity(double intensity) {
  // NaN fails this comparison too, so it becomes 0 just as a negative intensity does.
  return intensity > 0 ? std::min(intensity, 1.0) : 0.0;
}

std::int64_t clampedPercent(std::int64_t value) {
  return std::clamp<std::int64_t>(value, 0, 100);
}

} // namespace

std::optional<HapticPlan> plan(HapticStrength strength, HapticBase base, double intensity) {
  const double x = clampedIntensity(intensity);
  switch (strength) {
  case HapticStrength::off:
    return std::nullopt;
  case HapticStrength::weak:
    return HapticPlan{base, 0.35 * x};
  case HapticStrength::lighter:
    return HapticPlan{base, 0.65 * x};
  case HapticStrength::standard:
    return HapticPlan{base, x};
  // Standard already plays the base at full intensity, so strong goes beyond it with a heavier
  // kind of tap: light at 1 becomes medium at 1.
  case HapticStrength::strong:
    return HapticPlan{heavierBase(base), x};
  }
  return std::nullopt;
}

HapticBase keyBase(HapticStyle style) {
  switch (style) {
  case HapticStyle::soft:
    return HapticBase::soft;
  case HapticStyle::standard:
    return HapticBase::light;
  case HapticStyle::rigid:
    return HapticBase::rigid;
  }
  return HapticBase::light;
}

bool isScale(KeySound sound) {
  return sound == KeySound::kalimba || sound == KeySound::xylo || sound == KeySound::harp;
}

double amplitude(KeySoundVolume volume) {
  switch (volume) {
  case KeySoundVolume::small:
    return 0.35;
  case KeySoundVolume::medium:
    return 0.6;
  case KeySoundVolume::large:
    return 0.9;
  }
  return 0.6;
}

void TypingFeel::setHapticStrength(HapticStrength strength) {
  hapticStrength_ = strength;
  hapticPercent_.reset();
}

void TypingFeel::setKeySoundVolume(KeySoundVolume volume) {
  keySoundVolume_ = volume;
  volumePercent_.reset();
}

// These line up with the factors in plan() on the scale of hapticPlan(), where 75 is full
// intensity: 26 / 75 is about 0.35 and 49 / 75 about 0.65.
std::int64_t TypingFeel::percent(HapticStrength strength) {
  switch (strength) {
  case HapticStrength::off:
    return 0;
  case HapticStrength::weak:
    return 26;
  case HapticStrength::lighter:
    return 49;
  case HapticStrength::standard:
    return 75;
  case HapticStrength::strong:
    return 100;
  }
  return 0;
}

std::int64_t TypingFeel::percent(KeySoundVolume volume) {
  switch (volume) {
  case KeySoundVolume::small:
    return 35;
  case KeySoundVolume::medium:
    return 60;
  case KeySoundVolume::large:
    return 90;
  }
  return 60;
}

namespace {

// The case whose percent is nearest to c; the earlier (lower) case wins a tie.
template <class Case, std::size_t N> Case nearestCase(const Case (&cases)[N], std::int64_t c) {
  Case best = cases[0];
  // A real distance cannot be negative, so -1 means that no case has been measured yet.
  std::int64_t bestDistance = -1;
  for (Case candidate : cases) {
    const std::int64_t distance = std::abs(TypingFeel::percent(candidate) - c);
    // Strictly less keeps the earlier case: 62 is 13 away from both lighter (49) and standard
    // (75), and lighter stays.
    if (bestDistance < 0 || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

} // namespace

std::int64_t TypingFeel::hapticLevel() const {
  return clampedPercent(hapticPercent_.value_or(percent(hapticStrength_)));
}

void TypingFeel::setHapticLevel(std::int64_t level) {
  // Off is left out, as level 1 would otherwise be nearest to it; with this list level 1 gives
  // weak.
  static constexpr HapticStrength kAudible[] = {HapticStrength::weak, HapticStrength::lighter,
                                                HapticStrength::standard, HapticStrength::strong};
  const std::int64_t c = clampedPercent(level);
  setHapticStrength(level <= 0 ? HapticStrength::off : nearestCase(kAudible, c));
  // Must come after setHapticStrength(), which clears the percent.
  hapticPercent_ = c;
}

std::int64_t TypingFeel::volumeLevel() const {
  return clampedPercent(volumePercent_.value_or(percent(keySoundVolume_)));
}

void TypingFeel::setVolumeLevel(std::int64_t level) {
  static constexpr KeySoundVolume kVolumes[] = {KeySoundVolume::small, KeySoundVolume::medium,
                                                KeySoundVolume::large};
  const std::int64_t c = clampedPercent(level);
  setKeySoundVolume(nearestCase(kVolumes, c));
  volumePercent_ = c;
}

double TypingFeel::amplitude() const {
  if (!volumePercent_) {
    // Qualified because the member function hides the free function of the same name.
    return tessel::amplitude(keySoundVolume_);
  }
  return static_cast<double>(clampedPercent(*volumePercent_)) / 100.0;
}

std::optional<HapticPlan> TypingFeel::hapticPlan(HapticBase base, double intensity) const {
  if (!hapticPercent_) {
    return plan(hapticStrength_, base, intensity);
  }
  const std::int64_t p = *hapticPercent_;
  const double x = clampedIntensity(intensity);
  if (p <= 0) {
    return std::nullopt;
  }
  if (p <= 75) {
    return HapticPlan{base, static_cast<double>(p) * x / 75.0};
  }
  // Above 75 the tap turns heavier, so its intensity restarts near 0.7 and climbs to 1 at 100: 76
  // gives 0.7 + 1 * 0.3 / 25 = 0.712.
  const double top = static_cast<double>(std::min<std::int64_t>(p, 100) - 75);
  return HapticPlan{heavierBase(base), (0.7 + top * 0.3 / 25.0) * x};
}

double FeelSteps::nearest(double value, std::span<const double> steps) {
  if (steps.empty()) {
    return value;
  }
  double best = steps.front();
  // With a NaN value no later distance compares as less, so the first step is returned.
  double bestDistance = std::abs(best - value);
  for (double step : steps.subspan(1)) {
    const double distance = std::abs(step - value);
    if (distance < bestDistance) {
      best = step;
      bestDistance = distance;
    }
  }
  return best;
}

} // namespace tessel
