#pragma once
// Fitting the keyboard into its area: first the height fit shrinks the aux bar and then the
// keys until the keyboard fits the area's height; then the placement puts the panel at the
// bottom, against its side edge, with the aux bar on top, giving up the right margin, the bottom
// margin, aux bar height and at last the safe area at the bottom, as far as it has to.
//
// Common terms: the side insets are the safe area's left and right when the safe area is
// respected, else 0; the bottom reserve is the larger of the safe area's bottom (when respected)
// and bottomEdgeGap; usable width and height are the area's less those.

#include "TesselCore/geometry/HeightFit.h"
#include "TesselCore/geometry/KeyMetrics.h"
#include "TesselCore/geometry/Placement.h"
#include "TesselCore/geometry/PlacementInput.h"

namespace tessel::PanelPlacement {

// Lowest aux bar height that place() reduces to.
inline constexpr double minimumAuxHeight = 24;
// Lowest aux bar height that fitHeight() reduces to.
inline constexpr double fittedAuxHeight = 36;
// Lowest key height that fitHeight() reduces to (a lower key height is left as it is).
inline constexpr double minimumKeyHeight = 34;
// Points by which the keyboard may exceed the available height and still count as fitting.
inline constexpr double heightTolerance = 0.5;
// Key heights that fitHeight() reduces to are multiples of this.
inline constexpr double keyHeightStep = 0.5;

// Aux bar + panel height + bottom margin + bottom reserve, as wanted.
double requiredHeight(const PlacementInput& input);

// The metrics and aux bar height with which the panel of `metrics` (not the input's panel)
// fits the height: unchanged when it fits; otherwise, giving up the safe bottom, the aux bar
// shrinks towards fittedAuxHeight and then the key height towards minimumKeyHeight, widths and
// gap unchanged. The result may still be too tall when the key height reaches its floor.
HeightFit fitHeight(const KeyMetrics& metrics, const PlacementInput& input);

// The panel and aux bar frames and the steps taken to place them.
Placement place(const PlacementInput& input);

} // namespace tessel::PanelPlacement
