/*
 * Reads and writes the feel settings either as a step index or as a gauge percent. The haptic and
 * sound items go through a TypingFeel that is read from the settings, changed and stored back as a
 * whole. The three touch items are plain numbers in the settings, reached through the pointer that
 * touchOf returns. FeelSnapshot copies both kinds, so they can be put back together.
 */
#include "TesselCore/look/keyboard/FeelItem.h"

#include <algorithm>
#include <array>
#include <span>

#include "TesselCore/look/FeelScale.h"

namespace tessel {

namespace {

// A value's position in these tables is its step index, for reading and for writing. Reordering a
// table changes what a step means, and changing its length requires the same change in stepCount.
constexpr std::array kStrengths = {HapticStrength::off, HapticStrength::weak,
                                   HapticStrength::lighter, HapticStrength::standard,
                                   HapticStrength::strong};
constexpr std::array kStyles = {HapticStyle::soft, HapticStyle::standard, HapticStyle::rigid};
constexpr std::array kSounds = {KeySound::none, KeySound::drop, KeySound::kalimba, KeySound::marble,
                                KeySound::xylo, KeySound::harp, KeySound::blub,    KeySound::pico};
constexpr std::array kVolumes = {KeySoundVolume::small, KeySoundVolume::medium,
                                 KeySoundVolume::large};

// A value missing from the table reads as step 0, so the caller still gets a usable index.
template <class Case, std::size_t N>
std::int64_t positionOf(const std::array<Case, N>& cases, Case value) {
  const auto found = std::ranges::find(cases, value);
  return found == cases.end() ? 0 : static_cast<std::int64_t>(found - cases.begin());
}

// The touch setting, its steps and its scale of a touch item; null setting for feel items.
struct Touch {
  // Points into the record given to touchOf, so it is valid only while that record exists.
  double* setting = nullptr;
  std::span<const double> steps;
  const FeelScale* scale = nullptr;
};

// Takes a mutable record because callers may write through the pointer; callers that only read
// pass a copy. Feel items get null pointers, so they must be handled before this is called.
Touch touchOf(FeelItem item, TesselSettings& settings) {
  switch (item) {
  case FeelItem::flick:
    return {&settings.flickSensitivity, FeelSteps::flickSensitivity, &FeelScale::flick};
  case FeelItem::longPress:
    return {&settings.longPressDuration, FeelSteps::longPressDuration, &FeelScale::longPress};
  case FeelItem::cursorSpeed:
    return {&settings.cursorPointsPerChar, FeelSteps::cursorPointsPerChar, &FeelScale::cursor};
  default:
    return {};
  }
}

} // namespace

// applyFeelIndex clamps to these counts and then indexes without a further check, so a count must
// not exceed the length of the item's table or step list.
std::int64_t stepCount(FeelItem item) {
  switch (item) {
  case FeelItem::hapticStrength:
  case FeelItem::flick:
    return 5;
  case FeelItem::keySound:
    return 8;
  default:
    return 3;
  }
}

bool isGauge(FeelItem item) {
  return item != FeelItem::hapticStyle && item != FeelItem::keySound;
}

bool isSound(FeelItem item) {
  return item == FeelItem::keySound || item == FeelItem::keySoundVolume;
}

std::vector<FeelItem> shownFeelItems(const TesselSettings& /*settings*/) {
  return {FeelItem::hapticStrength, FeelItem::hapticStyle, FeelItem::keySound,
          FeelItem::keySoundVolume, FeelItem::flick,       FeelItem::longPress,
          FeelItem::cursorSpeed};
}

std::int64_t feelIndex(FeelItem item, const TesselSettings& settings) {
  const TypingFeel feel = settings.typingFeel();
  switch (item) {
  case FeelItem::hapticStrength:
    return positionOf(kStrengths, feel.hapticStrength());
  case FeelItem::hapticStyle:
    return positionOf(kStyles, feel.hapticStyle);
  case FeelItem::keySound:
    return positionOf(kSounds, feel.keySound);
  case FeelItem::keySoundVolume:
    return positionOf(kVolumes, feel.keySoundVolume());
  default:
    break;
  }
  TesselSettings copy = settings;
  const Touch touch = touchOf(item, copy);
  // A gauge can store a value between two steps, so it is first moved to the nearest one. With
  // steps at 0.2, 0.3 and 0.45, a long press of 0.26 becomes 0.3 and gives index 1.
  const double nearest = FeelSteps::nearest(*touch.setting, touch.steps);
  const auto found = std::ranges::find(touch.steps, nearest);
  return found == touch.steps.end() ? 0 : static_cast<std::int64_t>(found - touch.steps.begin());
}

void applyFeelIndex(FeelItem item, std::int64_t index, TesselSettings& settings) {
  // With three steps, index 7 becomes 2 and -2 becomes 0.
  const auto i = static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, stepCount(item) - 1));
  TypingFeel feel = settings.typingFeel();
  switch (item) {
  case FeelItem::hapticStrength:
    feel.setHapticStrength(kStrengths[i]);
    break;
  case FeelItem::hapticStyle:
    feel.hapticStyle = kStyles[i];
    break;
  case FeelItem::keySound:
    feel.keySound = kSounds[i];
    break;
  case FeelItem::keySoundVolume:
    feel.setKeySoundVolume(kVolumes[i]);
    break;
  default: {
    // Touch items write straight into the settings and return, so the unchanged feel is not stored
    // again.
    const Touch touch = touchOf(item, settings);
    *touch.setting = touch.steps[i];
    return;
  }
  }
  settings.setTypingFeel(feel);
}

std::int64_t feelPercent(FeelItem item, const TesselSettings& settings) {
  switch (item) {
  case FeelItem::hapticStrength:
    return settings.typingFeel().hapticLevel();
  case FeelItem::keySoundVolume:
    return settings.typingFeel().volumeLevel();
  case FeelItem::hapticStyle:
  case FeelItem::keySound:
    return 0;
  default:
    break;
  }
  // The copy exists because touchOf needs a mutable record; nothing is written to it.
  TesselSettings copy = settings;
  const Touch touch = touchOf(item, copy);
  return touch.scale->percent(*touch.setting);
}

void applyFeelPercent(FeelItem item, std::int64_t percent, TesselSettings& settings) {
  const std::int64_t p = std::clamp<std::int64_t>(percent, 0, 100);
  TypingFeel feel = settings.typingFeel();
  switch (item) {
  case FeelItem::hapticStrength:
    feel.setHapticLevel(p);
    settings.setTypingFeel(feel);
    return;
  case FeelItem::keySoundVolume:
    feel.setVolumeLevel(p);
    settings.setTypingFeel(feel);
    return;
  case FeelItem::hapticStyle:
  case FeelItem::keySound:
    return;
  default: {
    // The scale decides the direction: for the long press, 0 percent gives 0.6 and 100 percent
    // gives 0.15, so a higher gauge means a shorter hold.
    const Touch touch = touchOf(item, settings);
    *touch.setting = touch.scale->value(p);
  }
  }
}

FeelSnapshot::FeelSnapshot(const TesselSettings& settings)
    : feel(settings.typingFeel()), flickSensitivity(settings.flickSensitivity),
      longPressDuration(settings.longPressDuration),
      cursorPointsPerChar(settings.cursorPointsPerChar) {}

void FeelSnapshot::apply(TesselSettings& settings) const {
  // Going through setTypingFeel also updates the separate haptics switch, so a snapshot taken with
  // haptics off turns them off in the target.
  settings.setTypingFeel(feel);
  settings.flickSensitivity = flickSensitivity;
  settings.longPressDuration = longPressDuration;
  settings.cursorPointsPerChar = cursorPointsPerChar;
}

} // namespace tessel
