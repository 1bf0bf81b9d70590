/*
 * Scales key sizes, either all alike or with separate factors for width and height.
 */
#include "TesselCore/geometry/KeyMetrics.h"

namespace tessel {

KeyMetrics KeyMetrics::scaled(double factor) const {
  return {sideKeyWidth * factor, centerKeyWidth * factor, keyHeight * factor, gap * factor};
}

KeyMetrics KeyMetrics::scaled(double widthFactor, double heightFactor) const {
  const double panelHeight = 4 * keyHeight + 3 * gap;
  // The keys share what the scaled gaps leave, so their height turns negative if the gaps exceed
  // the target.
  return {sideKeyWidth * widthFactor, centerKeyWidth * widthFactor,
          (panelHeight * heightFactor - 3 * gap * widthFactor) / 4, gap * widthFactor};
}

} // namespace tessel
