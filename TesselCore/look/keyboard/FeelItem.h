#pragma once
// The seven feel settings the host app lets the user adjust, by step or by gauge percent, and a
// copy of all of them that can be written back.

#include <cstdint>
#include <vector>

#include "TesselCore/base/RawEnum.h"
#include "TesselCore/look/TypingFeel.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

enum class FeelItem {
  hapticStrength,
  hapticStyle,
  keySound,
  keySoundVolume,
  flick,
  longPress,
  cursorSpeed
};

template <>
inline constexpr auto rawCases<FeelItem> = rawTable<FeelItem>({
    {FeelItem::hapticStrength, "hapticStrength"},
    {FeelItem::hapticStyle, "hapticStyle"},
    {FeelItem::keySound, "keySound"},
    {FeelItem::keySoundVolume, "keySoundVolume"},
    {FeelItem::flick, "flick"},
    {FeelItem::longPress, "longPress"},
    {FeelItem::cursorSpeed, "cursorSpeed"},
});

std::int64_t stepCount(FeelItem item);
bool isGauge(FeelItem item);
bool isSound(FeelItem item);
// The items to show: all seven, in order.
std::vector<FeelItem> shownFeelItems(const TesselSettings& settings);
// The current step.
std::int64_t feelIndex(FeelItem item, const TesselSettings& settings);
// Selects a step (clamped to the item's steps); feel writes go through setTypingFeel.
void applyFeelIndex(FeelItem item, std::int64_t index, TesselSettings& settings);
// The current gauge, 0 to 100; 0 for the two items without a gauge.
std::int64_t feelPercent(FeelItem item, const TesselSettings& settings);
// Sets the item from a gauge (clamped to 0...100); the two items without a gauge ignore it.
void applyFeelPercent(FeelItem item, std::int64_t percent, TesselSettings& settings);

// All feel-related settings, to be written back later.
struct FeelSnapshot {
  TypingFeel feel;
  double flickSensitivity = 1;
  double longPressDuration = 0.3;
  double cursorPointsPerChar = 10;

  FeelSnapshot() = default;
  explicit FeelSnapshot(const TesselSettings& settings);
  void apply(TesselSettings& settings) const;

  bool operator==(const FeelSnapshot&) const = default;
};

} // namespace tessel
