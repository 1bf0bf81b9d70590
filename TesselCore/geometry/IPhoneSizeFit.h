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

// The key sizes and margins of the fit, in points.
inline constexpr KeyMetrics metrics{72.4, 72.57, 47.9, 6.1};
inline constexpr KeyMetrics landscapeMetrics{72.4, 72.57, 46.0, 6.1};
inline constexpr double rightMargin = 7.38;
inline constexpr double bottomMargin = 14.0;
// Points per millimetre of the foldable's inner screen.
inline constexpr double innerPointsPerMM = 5.6430446194225725;
// The least short side, in points, of a screen that counts as the foldable's inner screen.
inline constexpr long long innerShortSide = 600;

// The key scale of the open postures: 1 on a calibrated inner screen, else the inner screen's
// points per millimetre over the reference. Written as the literal quotient: 43.0 / 46.0 rounds
// to the next double up, and a stored scale would then never match.
constexpr double openScale(bool innerCalibrated) {
  return innerCalibrated ? 1.0 : 0.9347826086956521;
}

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
