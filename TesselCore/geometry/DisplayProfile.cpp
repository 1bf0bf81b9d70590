/*
 * Builds a screen's calibration key; the sides are sorted before rounding, so both orientations of
 * a screen give the same profile and thus the same stored key.
 */
#include "TesselCore/geometry/DisplayProfile.h"

#include <algorithm>

#include "TesselCore/base/Rounding.h"

namespace tessel {

DisplayProfile::DisplayProfile(Size screenSize, double scale)
    : shortSide(roundedInt64(std::min(screenSize.width, screenSize.height))),
      longSide(roundedInt64(std::max(screenSize.width, screenSize.height))),
      scale(roundedInt64(scale)) {}

std::string DisplayProfile::key() const {
  return std::to_string(shortSide) + "x" + std::to_string(longSide) + "@" + std::to_string(scale);
}

} // namespace tessel
