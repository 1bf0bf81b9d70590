#include "TesselCore/geometry/DisplayProfile.h"

namespace tessel {

std::string DisplayProfile::key() const {
  return std::to_string(shortSide) + "x" + std::to_string(longSide) + "@" + std::to_string(scale);
}

} // namespace tessel
