// Migration of older settings records and the layout presets: members of TesselSettings.

#include <array>

#include "TesselCore/settings/TesselSettings.h"

namespace tessel {
namespace {

// The layout values a preset fixes.
struct PresetLayout {
  KeyMetrics metrics;
  KeyMetrics landscapeMetrics;
  double rightMargin = 0;
  double bottomMargin = 0;
  double flickThreshold = 0;
};

constexpr PresetLayout iphone18proLayout{TesselSettings::standardMetrics,
                                         TesselSettings::standardLandscapeMetrics, 4, 4, 24};
constexpr PresetLayout oneHandLayout{{52, 66, 49, 5}, {52, 66, 46, 5}, 0, 0, 22};

// The preset's layout; absent for custom, which fixes nothing.
std::optional<PresetLayout> layoutOf(Preset preset) {
  switch (preset) {
  case Preset::iphone18pro:
    return iphone18proLayout;
  case Preset::oneHand:
    return oneHandLayout;
  case Preset::custom:
    return std::nullopt;
  }
  return std::nullopt;
}

// Values the old formats wrote and what the migration makes of them.
constexpr double oldAuxHeight = 36;
constexpr double upgradedAuxHeight = 44;
constexpr double oldCustomKeyHeight = 46;
constexpr double upgradedCustomKeyHeight = 52;
constexpr double upgradedKeyHeight = 49;

// The eleven numbers that make up a record's layout; -1 four times for absent landscape sizes.
using LayoutSignature = std::array<double, 11>;

LayoutSignature layoutSignature(const TesselSettings& settings) {
  constexpr double absent = -1;
  const auto& m = settings.metrics;
  const auto landscape =
      settings.landscapeMetrics.value_or(KeyMetrics{absent, absent, absent, absent});
  return {m.sideKeyWidth,
          m.centerKeyWidth,
          m.keyHeight,
          m.gap,
          settings.rightMargin,
          settings.bottomMargin,
          settings.flickThreshold,
          landscape.sideKeyWidth,
          landscape.centerKeyWidth,
          landscape.keyHeight,
          landscape.gap};
}

} // namespace

void TesselSettings::migrate() {
  const std::int64_t from = version;
  if (from >= currentVersion) {
    return;
  }
  // Versions below 4 except 2: the old aux height, the old custom key height (kept as the
  // landscape size) and the presets' old sizes.
  if (from < 4 && from != 2) {
    if (auxHeight == oldAuxHeight) {
      auxHeight = upgradedAuxHeight;
    }
    if (const auto layout = layoutOf(preset)) {
      metrics = layout->metrics;
      rightMargin = layout->rightMargin;
      bottomMargin = layout->bottomMargin;
      flickThreshold = layout->flickThreshold;
      if (!landscapeMetrics) {
        landscapeMetrics = layout->landscapeMetrics;
      }
    } else if (metrics.keyHeight == oldCustomKeyHeight) {
      if (!landscapeMetrics) {
        landscapeMetrics = metrics;
      }
      metrics.keyHeight = upgradedCustomKeyHeight;
    }
  }
  // Up to version 4: the presets' flick thresholds.
  if (from <= 4) {
    if (const auto layout = layoutOf(preset)) {
      flickThreshold = layout->flickThreshold;
    }
  }
  // Up to version 5: one key height for every preset.
  if (from <= 5) {
    metrics.keyHeight = upgradedKeyHeight;
  }
  // Up to version 6: the bottom margin of the preset (custom takes the standard one).
  if (from <= 6) {
    bottomMargin =
        preset == Preset::oneHand ? oneHandLayout.bottomMargin : iphone18proLayout.bottomMargin;
  }
  // Up to version 7: looks and themes move onto palette looks.
  if (from <= 7) {
    moveToPalette();
  }
  version = currentVersion;
}

void TesselSettings::apply(Preset choice) {
  if (const auto layout = layoutOf(choice)) {
    metrics = layout->metrics;
    landscapeMetrics = layout->landscapeMetrics;
    rightMargin = layout->rightMargin;
    bottomMargin = layout->bottomMargin;
    flickThreshold = layout->flickThreshold;
  }
  preset = choice;
}

TesselSettings TesselSettings::forPreset(Preset choice) {
  TesselSettings settings;
  settings.apply(choice);
  return settings;
}

void TesselSettings::resetPlacement() {
  apply(Preset::iphone18pro);
  panelSide = PanelSide::right;
  otherPosition.reset();
}

void TesselSettings::edit(const std::function<void(TesselSettings&)>& body) {
  const TesselSettings before = *this;
  if (body) {
    body(*this);
  }
  if (preset == before.preset && layoutSignature(*this) != layoutSignature(before)) {
    preset = Preset::custom;
  }
}

void TesselSettings::setMetrics(const KeyMetrics& newMetrics, bool landscape) {
  if (landscape) {
    landscapeMetrics = newMetrics;
  } else {
    metrics = newMetrics;
  }
}

} // namespace tessel
