/*
 * Computes the frames between two layouts. Positions at or beyond an end return that side
 * unchanged; in between, the result starts as a full copy of the nearer side and the measurements
 * that can be blended are then written over it.
 */
#include "TesselCore/geometry/KeyboardFrames.h"

#include <cmath>

#include "TesselCore/base/Easing.h"

namespace tessel {
namespace {

// Origin and size blended as they stand, so that a negative width (no spare column) stays
// negative until the other side's width takes over.
Rect blend(const Rect& a, const Rect& b, double t) {
  return {{mix(a.origin.x, b.origin.x, t), mix(a.origin.y, b.origin.y, t)},
          {mix(a.size.width, b.size.width, t), mix(a.size.height, b.size.height, t)}};
}

// Leaves result alone unless both sides have a centre, so the value, or the absence, that came
// with the copied side stands.
void blendCenter(std::optional<double>& result, const std::optional<double>& a,
                 const std::optional<double>& b, double t) {
  if (a && b) {
    result = mix(*a, *b, t);
  }
}

} // namespace

KeyboardFrames KeyboardFrames::interpolated(const KeyboardFrames& a, const KeyboardFrames& b,
                                            double t) {
  // Not-a-number fails every ordered comparison, so without its own test it would pass both guards
  // and spread into each blended size.
  if (a == b || std::isnan(t) || t <= 0) {
    return a;
  }
  if (t >= 1) {
    return b;
  }
  // Fields without a line of their own below switch sides at 0.5; a field newly added to
  // KeyboardFrames does so too until it gets one.
  KeyboardFrames result = t < 0.5 ? a : b;
  result.metrics = {mix(a.metrics.sideKeyWidth, b.metrics.sideKeyWidth, t),
                    mix(a.metrics.centerKeyWidth, b.metrics.centerKeyWidth, t),
                    mix(a.metrics.keyHeight, b.metrics.keyHeight, t),
                    mix(a.metrics.gap, b.metrics.gap, t)};
  result.auxLeadX = mix(a.auxLeadX, b.auxLeadX, t);
  result.barColumnWidth = mix(a.barColumnWidth, b.barColumnWidth, t);
  result.auxExtraRight = mix(a.auxExtraRight, b.auxExtraRight, t);
  result.panelFrame = blend(a.panelFrame, b.panelFrame, t);
  result.leftFrame = blend(a.leftFrame, b.leftFrame, t);
  result.auxFrame = blend(a.auxFrame, b.auxFrame, t);
  result.spareFrame = blend(a.spareFrame, b.spareFrame, t);
  result.sideContentFrame = blend(a.sideContentFrame, b.sideContentFrame, t);
  result.cover = blend(a.cover, b.cover, t);
  blendCenter(result.micCenterX, a.micCenterX, b.micCenterX, t);
  blendCenter(result.pasteCenterX, a.pasteCenterX, b.pasteCenterX, t);
  return result;
}

} // namespace tessel
