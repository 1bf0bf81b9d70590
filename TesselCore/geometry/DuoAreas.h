#pragma once
// The fixed keyboard widths and origin rule of the foldable model.

#include <array>
#include <optional>

#include "TesselCore/geometry/BuilderPosture.h"

namespace tessel {

struct DuoAreas {
  static constexpr double landscapeInset = 150;  // screen width less the keyboard, landscape
  static constexpr double portraitInset = 14;    // the same, upright
  static constexpr double leastWidthShare = 0.7; // of the screen, for a plausible width
  static constexpr double overflowTolerance = 0.5;

  // The keyboard's width on a screen of that width.
  static double keyboardWidth(double screenWidth, bool landscape);
  // Whether a measured keyboard width fits the screen: at least 0.7 of it and at most half a
  // point wider.
  static bool isPlausibleWidth(double width, double screenWidth);
  // The measured origin when it is positive and the keyboard then fits (half a point of
  // overflow allowed); else the keyboard centred, never left of 0.
  static double originX(std::optional<double> measured, double width, double screenWidth);
  // The six fixed numbers of the posture's area, in the order the keyboard reads them.
  static const std::array<double, 6>& area(BuilderPosture posture);
};

} // namespace tessel
