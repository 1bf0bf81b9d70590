/*
 * Converts aux bar geometry in points into bar columns. Each conversion ends in the columns
 * helper, which turns an unusable column width into 0, so the other functions need no check of
 * their own for it. Positions are first shifted from the bar's origin to the panel's. Snapping and
 * rounding are separate steps: barColumn does not snap, and barColumnSnapped does not round or
 * hold its result to barColumnRange.
 */
#include "TesselCore/geometry/BarColumns.h"

#include <algorithm>
#include <cmath>

#include "TesselCore/geometry/AuxBarGeometry.h"

namespace tessel::KeyboardGeometry {
namespace {

// Points as columns of that width; 0 where a column has no usable width.
double columns(double points, double columnWidth) {
  // Dividing first is harmless for floating point: a zero width gives infinity or not-a-number,
  // and a tiny one such as 1e-320 can overflow, which the finite check turns into 0.
  const double result = points / columnWidth;
  return columnWidth > 0 && std::isfinite(result) ? result : 0;
}

// The buttons of the frames' aux bar, for their width and gap.
AuxBarGeometry::Buttons barButtons(const KeyboardFrames& frames) {
  return AuxBarGeometry::buttons({frames.auxFrame.width(), frames.auxFrame.height()},
                                 frames.metrics.gap, frames.metrics.sideKeyWidth, std::nullopt);
}

} // namespace

std::array<double, 5> barKeyColumnCenters(const KeyboardFrames& frames) {
  const double s = frames.metrics.sideKeyWidth;
  const double c = frames.metrics.centerKeyWidth;
  const double g = frames.metrics.gap;
  const double width = frames.barColumnWidth;
  // With keys 56 and 72 wide and gap 6, the second centre is (56 + 6 + 36) / 78 = 1.2564.
  return {columns(s / 2, width), columns(s + g + c / 2, width),
          columns(s + g + (c + g) + c / 2, width), columns(s + g + 2 * (c + g) + c / 2, width),
          columns(s + 3 * c + 4 * g + s / 2, width)};
}

double barColumnSnapped(double column, const KeyboardFrames& frames) {
  const double tolerance = barSnapDistance / frames.barColumnWidth;
  // An infinite tolerance would snap any finite column to the first centre.
  if (!(frames.barColumnWidth > 0) || !std::isfinite(tolerance)) {
    return column;
  }
  for (const double center : barKeyColumnCenters(frames)) {
    if (std::abs(center - column) <= tolerance) {
      return center;
    }
  }
  return column;
}

double barColumn(double auxX, const KeyboardFrames& frames) {
  const double raw =
      columns(frames.auxFrame.minX() + auxX - frames.panelFrame.minX(), frames.barColumnWidth);
  // At bar x 254 with both origins equal, 254 / 78 = 3.2564 becomes 65 steps, or 3.25.
  const double rounded = std::round(raw / barColumnStep) * barColumnStep;
  return std::isfinite(rounded) ? rounded : 0;
}

BarColumnRange barColumnRange(const KeyboardFrames& frames) {
  const AuxBarGeometry::Buttons buttons = barButtons(frames);
  const double w = buttons.width;
  const double aux = frames.auxFrame.minX();
  const double panel = frames.panelFrame.minX();
  // The first button and a gap are skipped, then half a button leads to the centre.
  const double lower = columns(aux + buttons.gap + w + w / 2 - panel, frames.barColumnWidth);
  const double upper =
      columns(aux + frames.auxFrame.width() - w / 2 - panel, frames.barColumnWidth);
  return {lower, std::max(lower, upper)};
}

double barButtonSpacing(const KeyboardFrames& frames) {
  return columns(barButtons(frames).width + frames.metrics.gap, frames.barColumnWidth);
}

} // namespace tessel::KeyboardGeometry
