#pragma once
// What the panel placement starts from: the keyboard area, its safe area, the key panel's size
// and the wanted aux bar height and margins. Lengths in points.

#include "TesselCore/base/Geometry.h"
#include "TesselCore/geometry/Insets.h"
#include "TesselCore/geometry/PanelSide.h"

namespace tessel {

struct PlacementInput {
  Size area;                         // the keyboard area; origin top-left, y downwards
  Insets safeArea;                   // the area's safe-area insets
  Size panel;                        // the key panel (KeyLayout::panelSize)
  double auxHeight = 0;              // wanted height of the aux bar above the panel
  double rightMargin = 0;            // wanted distance from the panel's side edge
  double bottomMargin = 0;           // wanted distance above the bottom reserve
  bool respectSafeArea = true;       // the safe-area insets stay free of keys
  PanelSide side = PanelSide::right; // the edge the panel hugs
  double bottomEdgeGap = 0;          // kept free at the bottom even when the safe area is given up

  bool operator==(const PlacementInput&) const = default;
};

} // namespace tessel
