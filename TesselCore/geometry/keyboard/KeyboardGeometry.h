#pragma once
// The one computation that turns the keyboard's surroundings and settings into frames to draw.
// Pure; every function takes the input by reference and never copies its settings.
//
// The bar-column rules of the namespace, which need only the frames, are in
// geometry/BarColumns.h, below the settings record.

#include "TesselCore/geometry/BarColumns.h"
#include "TesselCore/geometry/KeyMetrics.h"
#include "TesselCore/geometry/KeyboardFrames.h"
#include "TesselCore/geometry/LeftSide.h"
#include "TesselCore/geometry/PlacementInput.h"
#include "TesselCore/geometry/keyboard/GeometryInput.h"
#include "TesselCore/geometry/keyboard/KeyboardFramesBar.h"

namespace tessel::KeyboardGeometry {

// Smallest edge kept between the keys and the area's side edges.
inline constexpr double fullWidthEdge = 3;
// Smallest spare column that shows the side buttons.
inline constexpr double sideButtonsMinWidth = 44;
// The bottomEdgeGap of every placement input: kept free even when the safe area is given up.
inline constexpr double bottomEdgeGap = 8;
// The spare column keeps this far from the panel and from the opposite edge.
inline constexpr double spareInset = 6;
// Smallest spare column that shows the emoji content, and any other side content.
inline constexpr double spareEmojiMinWidth = 32;
inline constexpr double sideContentMinWidth = 100;
// Room the key-metrics information needs left of the panel (after a clearance of 12), and the
// smaller room it makes do with when the aux bar already reaches above the area.
inline constexpr double sideInfoClearance = 12;
inline constexpr double sideInfoMinWidth = 140;
inline constexpr double sideInfoMinWidthUnderRaisedBar = 60;
// The comfortable width of the clipboard column.
inline constexpr double clipsComfortableWidth = 150;

// All the frames.
KeyboardFrames compute(const GeometryInput& input);

// The key metrics before the height fit: physically scaled and, in portrait, refitted so the
// panel fits the usable width with an edge (both edges in full width).
KeyMetrics layoutMetrics(const GeometryInput& input);

// The input of the panel placement, for the layout metrics.
PlacementInput placementInput(const GeometryInput& input);

// The panel spans the whole width: never in landscape; else the open or closed setting.
bool fullWidthActive(const GeometryInput& input);

// Two-hands mode: set, open, and in landscape or not full width.
bool twoHands(const GeometryInput& input);

// The larger of the gap and fullWidthEdge (fullWidthEdge for a gap that is not a number).
double minimumEdge(const KeyMetrics& metrics);

// clipsComfortableWidth for clips, 0 for every other content.
double comfortableSideWidth(LeftSide content);

} // namespace tessel::KeyboardGeometry
