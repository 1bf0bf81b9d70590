/*
 * Fits a keyboard into its area in two separate steps. fitHeight() picks a key height and aux bar
 * height from metrics alone, and place() takes a panel size as given and computes frames, giving
 * up margins, aux bar height and the safe bottom in turn. Both measure against the same insets and
 * bottom reserve from the helpers below, and neither keeps state between calls. Subtractions may
 * go negative when the area is too small, so the results are held to a floor where they are used.
 */
#include "TesselCore/geometry/PanelPlacement.h"

#include <algorithm>
#include <cmath>

namespace tessel::PanelPlacement {
namespace {

double leftInset(const PlacementInput& input) {
  return input.respectSafeArea ? input.safeArea.left : 0;
}
double rightInset(const PlacementInput& input) {
  return input.respectSafeArea ? input.safeArea.right : 0;
}
double bottomReserve(const PlacementInput& input) {
  // The larger of the two, not their sum: an inset of 34 with a gap of 8 reserves 34.
  return std::max(input.respectSafeArea ? input.safeArea.bottom : 0, input.bottomEdgeGap);
}
double usableWidth(const PlacementInput& input) {
  return input.area.width - leftInset(input) - rightInset(input);
}
double usableHeight(const PlacementInput& input) {
  return input.area.height - bottomReserve(input);
}

// At least 0; a value that is not a number stays one, so that it cannot pass for a fit.
double atLeastZero(double value) {
  // std::max(0.0, value) would turn a NaN into 0 here, since every comparison with NaN is false.
  return value < 0 ? 0 : value;
}

} // namespace

double requiredHeight(const PlacementInput& input) {
  return input.auxHeight + input.panel.height + input.bottomMargin + bottomReserve(input);
}

HeightFit fitHeight(const KeyMetrics& metrics, const PlacementInput& input) {
  const double panel = 4 * metrics.keyHeight + 3 * metrics.gap;
  // The bottom reserve is left out because usableHeight() has already taken it off the other side
  // of the comparison.
  const double needed = panel + input.auxHeight + input.bottomMargin;
  HeightFit fit{metrics, input.auxHeight, false, false};
  if (needed <= usableHeight(input) + heightTolerance) {
    return fit;
  }
  // True only when the inset exceeds the gap; otherwise giving it up wins no room.
  fit.ignoresSafeBottom = bottomReserve(input) > input.bottomEdgeGap;
  const double available = input.area.height - input.bottomEdgeGap;
  // An area without height returns the wanted sizes instead of shrinking everything to its floor.
  if (available <= 0 || needed <= available + heightTolerance) {
    return fit;
  }
  // The aux bar first; from here on the bottom margin is not counted.
  const double auxRoom = std::max(available - panel, fittedAuxHeight);
  fit.auxHeight = std::min(auxRoom, input.auxHeight);
  fit.shrunk = input.auxHeight > auxRoom;
  if (panel + fit.auxHeight <= available) {
    return fit;
  }
  // Then the keys, down to the floor; a key height already below the floor is left alone,
  // never raised to it.
  const double keyRoom = (available - fit.auxHeight - 3 * metrics.gap) / 4;
  // Rounded down to a step so that the keys never outgrow the room: an available height of 241
  // with aux bar 36 and gap 6 leaves 46.75 per row, which becomes 46.5.
  const double keyHeight =
      std::min(std::max(std::floor(keyRoom / keyHeightStep) * keyHeightStep, minimumKeyHeight),
               metrics.keyHeight);
  fit.shrunk = fit.shrunk || keyHeight < metrics.keyHeight;
  fit.metrics.keyHeight = keyHeight;
  return fit;
}

Placement place(const PlacementInput& input) {
  const Size panel = input.panel;
  const double width = usableWidth(input);
  const double height = usableHeight(input);
  // Despite its name, this is the distance from whichever edge the panel hugs.
  double right = input.rightMargin;
  double bottomMargin = input.bottomMargin;
  double aux = input.auxHeight;
  double bottom = bottomReserve(input);
  Placement placement;
  auto& adjustments = placement.adjustments;

  if (right + panel.width > width) {
    right = std::max(0.0, width - panel.width);
    adjustments.push_back({PlacementAdjustment::RightMarginReduced{right}});
  }
  // No tolerance here, so even a small excess comes out of the margin first.
  if (bottomMargin + panel.height + aux > height) {
    bottomMargin = std::max(0.0, height - aux - panel.height);
    adjustments.push_back({PlacementAdjustment::BottomMarginReduced{bottomMargin}});
    if (panel.height + aux + bottomMargin > height) {
      // Only ever lower: a bar wanted below the floor keeps its height.
      const double reduced =
          std::min(aux, std::max(height - panel.height - bottomMargin, minimumAuxHeight));
      if (reduced < aux) {
        aux = reduced;
        adjustments.push_back({PlacementAdjustment::AuxReduced{aux}});
      }
    }
  }
  if (bottom > input.bottomEdgeGap &&
      panel.height + aux + bottomMargin > height + heightTolerance) {
    // The list records steps, not final values: with height 250, inset 34 and panel 214 it keeps
    // AuxReduced 24 although the bar ends at 36.
    adjustments.push_back({PlacementAdjustment::SafeBottomIgnored{}});
    // The room won back may give the aux bar back its wanted height.
    aux = std::min(input.auxHeight,
                   std::max(input.area.height - input.bottomEdgeGap - panel.height - bottomMargin,
                            minimumAuxHeight));
    bottom = input.bottomEdgeGap;
  }

  // y grows downwards, so the panel is measured up from the area's bottom and the bar sits above
  // it.
  const double panelY = input.area.height - bottom - bottomMargin - panel.height;
  const double x = input.side == PanelSide::left
                       ? leftInset(input) + right
                       : input.area.width - rightInset(input) - right - panel.width;
  placement.panelFrame = {{x, panelY}, panel};
  placement.auxFrame = {{x, panelY - aux}, {panel.width, aux}};
  placement.requiredHeight = requiredHeight(input);
  // Uses the final `bottom`, so a safe area that was given up counts as room.
  placement.shortage = {
      atLeastZero(panel.width - width),
      atLeastZero(bottomMargin + panel.height + aux - (input.area.height - bottom))};
  return placement;
}

} // namespace tessel::PanelPlacement
