#pragma once
// Where the key panel and the aux bar above it went, and what it took to put them there.

#include <vector>

#include "TesselCore/base/Geometry.h"
#include "TesselCore/geometry/PlacementAdjustment.h"

namespace tessel {

struct Placement {
  Rect panelFrame;           // the key panel, area coordinates
  Rect auxFrame;             // the aux bar: directly above the panel, as wide as it
  double requiredHeight = 0; // the height asked for, before any reduction
  Size shortage;             // width and height still missing after every reduction, each ≥ 0
  std::vector<PlacementAdjustment> adjustments; // in the order taken

  // Nothing is missing; a shortage that is not a number does not fit.
  bool fits() const { return shortage.width <= 0 && shortage.height <= 0; }

  bool operator==(const Placement&) const = default;
};

} // namespace tessel
