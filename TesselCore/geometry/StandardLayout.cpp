/*
 * Solves the panel width for the centre key: a 402 wide screen at scale 1 with margin 4 leaves
 * 342, less four gaps 318, which gives 69.80.
 */
#include "TesselCore/geometry/StandardLayout.h"

#include <algorithm>
#include <cmath>

namespace tessel {

KeyMetrics StandardLayout::metrics(double screenWidth, double safeLeft, double safeRight, double k,
                                   double rightMargin) {
  // The right margin comes off after the division, so it counts in unscaled key units.
  const double available = (screenWidth - safeLeft - safeRight - emojiColumn - 2 * columnInset) /
                               std::max(k, leastScale) -
                           rightMargin;
  double center = (available - 4 * gap) / panelInCenterKeys;
  // NaN needs its own test because it compares false with 0.
  if (std::isnan(center) || center < 0) {
    center = 0;
  }
  return {sideToCenter * center, center, keyHeight, gap};
}

} // namespace tessel
