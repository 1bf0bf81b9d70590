#pragma once
// Whether a touch on a centre key is a tap or a flick, and in which direction: from where the
// touch started and where it is now, in view coordinates (y grows downwards).

#include "TesselCore/base/Geometry.h"
#include "TesselCore/input/FlickDirection.h"

namespace tessel {

struct FlickResolver {
  // Sensitivities below this count as this.
  static constexpr double minimumSensitivity = 0.1;
  // A flick pulled back below this fraction of the threshold turns into a tap again.
  static constexpr double pullBackFraction = 0.6;
  // How much the new axis must dominate before a flick changes from one axis to the other.
  static constexpr double axisDominance = 1.3;

  double threshold = 0;   // the flick distance in points
  double sensitivity = 1; // a factor: a higher sensitivity shortens the distance

  // threshold / max(sensitivity, 0.1).
  double effectiveThreshold() const;

  // Centre below the effective threshold (or for a vector that is not a number); otherwise the
  // dominant axis's direction, ties going horizontal.
  FlickDirection direction(Point from, Point to) const;

  // The same for a touch that moves, given the direction resolved for it so far: a flick turns
  // back into a tap only below 0.6 × the threshold, reverses along its axis at once, and changes
  // axis only when the new axis is 1.3 times as long as the old one.
  FlickDirection direction(Point from, Point to, FlickDirection current) const;

  bool operator==(const FlickResolver&) const = default;
};

} // namespace tessel
