#pragma once
// The standard key sizes for a screen: key widths that fill the width beside the emoji column,
// with the standard key height and gap.

#include "TesselCore/geometry/KeyMetrics.h"

namespace tessel {

struct StandardLayout {
  static constexpr double emojiColumn = 44; // width of the emoji column beside the keys
  static constexpr double columnInset = 6;  // inset at each side of that column
  // The panel's width in centre key widths, for side keys of 7/9 of a centre key: 2 × 7/9 + 3.
  static constexpr double panelInCenterKeys = 4.555555555555555;
  // Side key width over centre key width, as in the standard metrics (56 / 72).
  static constexpr double sideToCenter = 0.7777777777777778;
  static constexpr double keyHeight = 49;
  static constexpr double gap = 6;
  // The least physical scale divided by, so that a scale of 0 does not divide by zero.
  static constexpr double leastScale = 0.01;

  // Metrics whose panel, once multiplied by the physical scale k, fills the screen's width less
  // the safe insets, the emoji column with its insets and the right margin; keys of width 0
  // when that width is too small.
  static KeyMetrics metrics(double screenWidth, double safeLeft, double safeRight, double k,
                            double rightMargin);
};

} // namespace tessel
