/*
 * Derives the border around a phone's screen from the sizes of body and screen, for the closed and
 * the open body.
 */
#include "TesselCore/geometry/ModelSpec.h"

namespace tessel {

// Solves (bodyW - 2b) / (bodyH - 2b) = screenW / screenH for b. A square screen would divide by
// zero; a screen wider than high works, as both signs turn.
double ModelSpec::uniformBezel(double bodyW, double bodyH, double screenW, double screenH) {
  return (bodyW * screenH - bodyH * screenW) / (2 * (screenH - screenW));
}

double ModelSpec::bezel() const {
  const double width = openBody ? body.w - duoHinge : body.w;
  return uniformBezel(width, body.h, screen.w, screen.h);
}

std::optional<double> ModelSpec::innerBezel() const {
  if (!openBody || !innerScreen) {
    return std::nullopt;
  }
  return uniformBezel(openBody->w, openBody->h, innerScreen->w, innerScreen->h);
}

} // namespace tessel
