/*
 * Overwrites settings.metrics from the screen width, insets, scale and right margin, after an
 * early return that keeps other presets' metrics untouched.
 */
#include "TesselCore/geometry/keyboard/StandardLayoutAdapt.h"

#include "TesselCore/geometry/StandardLayout.h"

namespace tessel {

void adaptStandardLayout(TesselSettings& settings, double screenWidth, double safeLeft,
                         double safeRight, double k) {
  if (settings.preset != Preset::iphone18pro) {
    return;
  }
  settings.metrics =
      StandardLayout::metrics(screenWidth, safeLeft, safeRight, k, settings.rightMargin);
}

} // namespace tessel
