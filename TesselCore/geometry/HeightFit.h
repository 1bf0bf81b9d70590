#pragma once
// The key metrics and aux bar height with which the keyboard fits its area's height.

#include "TesselCore/geometry/KeyMetrics.h"

namespace tessel {

struct HeightFit {
  KeyMetrics metrics;             // with a possibly reduced key height
  double auxHeight = 0;           // the aux bar height to use
  bool shrunk = false;            // the aux bar or the keys were made smaller
  bool ignoresSafeBottom = false; // the fit counts on giving up the safe-area inset at the bottom

  bool operator==(const HeightFit&) const = default;
};

} // namespace tessel
