#pragma once
// Everything the keyboard draws, as computed for one area, screen, posture and set of settings
// (KeyboardGeometry::compute): the key metrics, the key panel and the aux bar above it, the
// panel mirrored for two-hands mode, the spare column beside the panel and what it shows, and
// where the aux bar's buttons sit. Positions in area coordinates (origin top-left, y downwards)
// unless a field says otherwise.

#include <optional>

#include "TesselCore/base/Geometry.h"
#include "TesselCore/geometry/HeightFit.h"
#include "TesselCore/geometry/KeyMetrics.h"
#include "TesselCore/geometry/LeftSide.h"
#include "TesselCore/geometry/Placement.h"

namespace tessel {

struct KeyboardFrames {
  // The panel's x when placed on the right and when placed on the left.
  struct SideXs {
    double right = 0;
    double left = 0;
    bool operator==(const SideXs&) const = default;
  };
  // A column position and width.
  struct SwapColumn {
    double x = 0;
    double width = 0;
    bool operator==(const SwapColumn&) const = default;
  };

  KeyMetrics metrics;  // physically scaled, refitted to the width, shrunk to the height
  HeightFit fit;       // the height fit that produced metrics
  Placement placement; // requiredHeight: the height wanted before the height fit
  double k = 1;        // physical scale factor of the screen
  bool fullWidth = false;
  bool twoHands = false;
  Rect panelFrame;
  Rect leftFrame; // the panel mirrored to the other side: two-hands mode's second half
  SideXs sideXs;
  Rect auxFrame;       // spans both halves in two-hands mode
  double auxLeadX = 0; // aux bar's left edge to the panel's, with emoji on the other half
  std::optional<double> micCenterX;   // relative to auxFrame's left edge
  std::optional<double> pasteCenterX; // relative to auxFrame's left edge
  double barColumnWidth = 0;          // one bar column: centre key width + gap
  double auxExtraRight = 0; // how far the bar may reach right of a left-hand panel, one hand
  bool sideInfo = false;    // the key-metrics information is shown beside the panel
  Rect spareFrame;          // the free column beside the panel; its width may be negative
  bool showsSpareEmoji = false;
  std::optional<LeftSide> sideContent; // absent: the side column shows nothing
  Rect sideContentFrame;               // leftFrame in two-hands mode, else spareFrame
  std::optional<SwapColumn> swapColumn;
  Rect cover; // the placement's aux bar and the panel: what the keyboard covers

  // The frames part of the way t from a to b, for positions between two choices: a for t ≤ 0,
  // not a number or equal frames, b for t ≥ 1. Otherwise the sizes, offsets and rectangles
  // (origin and size) are blended, the button centres when both have one, and everything else,
  // the discrete choices included, is taken from a below t = 0.5 and from b from 0.5 on.
  static KeyboardFrames interpolated(const KeyboardFrames& a, const KeyboardFrames& b, double t);

  // The side column shows the side buttons. What the aux bar shows under the settings is in
  // geometry/keyboard/KeyboardFramesBar.h, above the settings record.
  bool sideButtons() const { return sideContent == LeftSide::buttons; }

  bool operator==(const KeyboardFrames&) const = default;
};

} // namespace tessel
