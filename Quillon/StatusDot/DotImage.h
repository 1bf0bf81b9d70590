#pragma once
// The status dot's 18 × 18 image: a ring when no phone is connected, a small disc when one
// is, a large disc when a field is ready; each grows by `scale` during a pulse.

#include <QIcon>
#include <QImage>

#include "Quillon/StatusDot/DotLook.h"

namespace quillon {

struct DotImage {
  // Sizes in points (device-independent pixels).
  static constexpr double side = 18;
  static constexpr double ringDiameter = 10;
  static constexpr double linkedDiameter = 7;
  static constexpr double readyDiameter = 10;
  static constexpr double ringLineWidth = 1.2;
  // The light band around the dark dot, so that it reads on dark panels as well as light ones.
  static constexpr double haloWidth = 1.0;
};

// The dot's outer diameter in points for the look at the scale (1 at rest).
double dotDiameter(DotLook look, double scale);

// The image at the device pixel ratio: dark dot, light halo, transparent elsewhere.
QImage dotImage(DotLook look, double scale, double devicePixelRatio = 1);

// The image at 1× and 2×, for tray hosts and window lists of either density.
QIcon dotIcon(DotLook look, double scale);

} // namespace quillon
