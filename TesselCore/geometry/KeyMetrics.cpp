#include "TesselCore/geometry/KeyMetrics.h"

namespace tessel {

KeyMetrics KeyMetrics::scaled(double factor) const {
  return {sideKeyWidth * factor, centerKeyWidth * factor, keyHeight * factor, gap * factor};
}

} // namespace tessel
