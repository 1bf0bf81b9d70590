/*
 * Supplies the foldable's keyboard width, a check for measured widths, the left origin and the
 * fixed area numbers, all computed from the arguments and constants without stored state.
 */
#include "TesselCore/geometry/DuoAreas.h"

namespace tessel {

double DuoAreas::keyboardWidth(double screenWidth, bool landscape) {
  return screenWidth - (landscape ? landscapeInset : portraitInset);
}

bool DuoAreas::isPlausibleWidth(double width, double screenWidth) {
  // On a screen 1000 wide this accepts 700 to 1000.5; not-a-number fails both comparisons.
  return width >= leastWidthShare * screenWidth && width <= screenWidth + overflowTolerance;
}

double DuoAreas::originX(std::optional<double> measured, double width, double screenWidth) {
  // A measured 0 is treated like a missing one and leads to centring.
  if (measured && *measured > 0 && *measured + width <= screenWidth + overflowTolerance) {
    return *measured;
  }
  const double centred = (screenWidth - width) / 2;
  return centred < 0 ? 0 : centred;
}

const std::array<double, 6>& DuoAreas::area(BuilderPosture posture) {
  // Static storage keeps the returned reference valid after the call.
  static constexpr std::array<double, 6> closed{0, 262, 0, 0, 2, 0};
  static constexpr std::array<double, 6> openPortrait{0, 262, 0, 0, 18, 0};
  static constexpr std::array<double, 6> openLandscape{0, 268, 0, 0, 18, 0};
  switch (posture) {
  case BuilderPosture::closed:
    return closed;
  case BuilderPosture::openPortrait:
    return openPortrait;
  case BuilderPosture::openLandscape:
    break;
  }
  return openLandscape;
}

} // namespace tessel
