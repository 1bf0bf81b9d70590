// The phone-size fit of TesselSettings: whether it is in force, and the switch that applies it
// or puts the saved values back.

#include <charconv>
#include <string_view>

#include "TesselCore/settings/TesselSettings.h"

namespace tessel {
namespace {

// Both the check and the switch walk this list, so each posture that the switch writes is also
// checked.
constexpr BuilderPosture postures[] = {BuilderPosture::closed, BuilderPosture::openPortrait,
                                       BuilderPosture::openLandscape};

// The short side of a calibration key ("402x874@3"): the text before the first "x", an optional
// sign and digits only; none when that is no integer or does not fit.
std::optional<long long> shortSide(std::string_view key) {
  // Without an x, find gives npos and substr keeps the whole key, so "402" reads as 402 as well.
  const std::string_view prefix = key.substr(0, key.find('x'));
  long long value = 0;
  const char* end = prefix.data() + prefix.size();
  const auto [last, error] = std::from_chars(prefix.data(), end, value);
  // Parsing must use up the prefix, or "40a" would pass as 40; an empty prefix is an error
  // already.
  if (error != std::errc{} || last != end) {
    return std::nullopt;
  }
  return value;
}

} // namespace

// One key at or above the inner short side is enough; unreadable keys are skipped.
bool TesselSettings::innerCalibrated() const {
  for (const auto& [key, value] : pointsPerMM) {
    const auto side = shortSide(key);
    if (side && *side >= IPhoneSizeFit::innerShortSide) {
      return true;
    }
  }
  return false;
}

bool TesselSettings::isIPhoneSize() const {
  if (metrics != IPhoneSizeFit::metrics) {
    return false;
  }
  if (bottomMargin != IPhoneSizeFit::bottomMargin || rightMargin != IPhoneSizeFit::rightMargin) {
    return false;
  }
  if (otherPosition && otherPosition->margin != IPhoneSizeFit::rightMargin) {
    return false;
  }
  if (fullWidthClosed == true || fullWidthOpen == true) {
    return false;
  }
  const bool calibrated = innerCalibrated();
  for (const BuilderPosture posture : postures) {
    // Looked up directly so that a posture without an entry stays apart from one with values: an
    // open posture without calibration needs an entry, any other may lack one.
    std::optional<PostureLayout> layout;
    if (postureLayouts) {
      const auto found = postureLayouts->find(std::string(toRaw(posture)));
      if (found != postureLayouts->end()) {
        layout = found->second;
      }
    }
    if (isOpen(posture) && !calibrated) {
      const double scale = IPhoneSizeFit::openScale(false);
      // Exact comparison of doubles holds because toggleIPhoneSize stores the result of the same
      // openScale(false) call.
      if (!layout || layout->keyScale != scale || layout->resolvedHeightScale() != scale) {
        return false;
      }
    } else if (layout && (layout->keyScale || layout->keyHeightScale)) {
      return false;
    }
    if (layout && layout->fullWidth == true) {
      return false;
    }
  }
  return true;
}

// Values that merely happen to match do not count: without a backup there is nothing to put back,
// so the next toggle saves one and applies the fit.
bool TesselSettings::iPhoneSizeSelected() const {
  return iPhoneSizeBackup && isIPhoneSize();
}

void TesselSettings::toggleIPhoneSize() {
  if (iPhoneSizeSelected()) {
    const IPhoneSizeFit::Backup backup = *iPhoneSizeBackup;
    metrics = backup.metrics;
    landscapeMetrics = backup.landscapeMetrics;
    rightMargin = backup.rightMargin;
    bottomMargin = backup.bottomMargin;
    panelSide = backup.panelSide;
    positionIsOpen = backup.positionIsOpen;
    otherPosition = backup.otherPosition;
    fullWidthClosed = backup.fullWidthClosed;
    fullWidthOpen = backup.fullWidthOpen;
    postureLayouts = backup.postureLayouts;
    preset = backup.preset;
    iPhoneSizeBackup.reset();
    return;
  }
  // Saved before the first write below, or the backup would hold the fitted values.
  iPhoneSizeBackup = IPhoneSizeFit::Backup{
      metrics,       landscapeMetrics, rightMargin,   bottomMargin,   panelSide, positionIsOpen,
      otherPosition, fullWidthClosed,  fullWidthOpen, postureLayouts, preset};
  metrics = IPhoneSizeFit::metrics;
  landscapeMetrics = IPhoneSizeFit::landscapeMetrics;
  rightMargin = IPhoneSizeFit::rightMargin;
  bottomMargin = IPhoneSizeFit::bottomMargin;
  if (otherPosition) {
    otherPosition->margin = IPhoneSizeFit::rightMargin;
  }
  fullWidthClosed = false;
  fullWidthOpen = false;
  const bool calibrated = innerCalibrated();
  for (const BuilderPosture posture : postures) {
    // Works on a copy and changes just the scales and full width, so the side and two hands
    // settings of each posture stay.
    PostureLayout layout = postureLayout(posture);
    layout.keyScale = !isOpen(posture) || calibrated
                          ? std::nullopt
                          : std::optional(IPhoneSizeFit::openScale(false));
    // Without a height of its own the key height follows the width scale, which is what
    // isIPhoneSize tests through resolvedHeightScale.
    layout.keyHeightScale.reset();
    layout.fullWidth.reset();
    setPostureLayout(layout, posture);
  }
  preset = Preset::custom;
}

} // namespace tessel
