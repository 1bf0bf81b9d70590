#pragma once
// The fixed phone-size key layout, and the settings saved before it is applied so that the same
// switch can put them back.

#include <optional>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/geometry/KeyMetrics.h"
#include "TesselCore/geometry/PanelPosition.h"
#include "TesselCore/geometry/PanelSide.h"
#include "TesselCore/geometry/PostureLayout.h"
#include "TesselCore/geometry/Preset.h"

namespace tessel::IPhoneSizeFit {

// The settings values of the same names, as they were before the fit was applied.
struct Backup {
  KeyMetrics metrics;
  std::optional<KeyMetrics> landscapeMetrics;
  double rightMargin = 0;
  double bottomMargin = 0;
  std::optional<PanelSide> panelSide;
  std::optional<bool> positionIsOpen;
  std::optional<PanelPosition> otherPosition;
  std::optional<bool> fullWidthClosed;
  std::optional<bool> fullWidthOpen;
  std::optional<PostureLayouts> postureLayouts;
  Preset preset = Preset::iphone18pro;

  bool operator==(const Backup&) const = default;
};

} // namespace tessel::IPhoneSizeFit

namespace tessel {

// JSON: an object of the present fields. "metrics", "rightMargin", "bottomMargin" and "preset"
// are required; any member that is present but does not decode fails the backup.
template <>
inline constexpr auto jsonFields<IPhoneSizeFit::Backup> = std::tuple{
    field("metrics", &IPhoneSizeFit::Backup::metrics),
    field("landscapeMetrics", &IPhoneSizeFit::Backup::landscapeMetrics),
    field("rightMargin", &IPhoneSizeFit::Backup::rightMargin),
    field("bottomMargin", &IPhoneSizeFit::Backup::bottomMargin),
    field("panelSide", &IPhoneSizeFit::Backup::panelSide),
    field("positionIsOpen", &IPhoneSizeFit::Backup::positionIsOpen),
    field("otherPosition", &IPhoneSizeFit::Backup::otherPosition),
    field("fullWidthClosed", &IPhoneSizeFit::Backup::fullWidthClosed),
    field("fullWidthOpen", &IPhoneSizeFit::Backup::fullWidthOpen),
    field("postureLayouts", &IPhoneSizeFit::Backup::postureLayouts),
    field("preset", &IPhoneSizeFit::Backup::preset),
};

} // namespace tessel
