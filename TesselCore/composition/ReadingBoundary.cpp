/*
 * Scans the frames in order, measures the distance from x to the boundary after each one, and
 * returns the closest boundary as a character count.
 */
#include "TesselCore/composition/ReadingBoundary.h"

#include <cmath>
#include <limits>

namespace tessel::ReadingBoundary {

std::optional<std::int64_t> nearest(double x, std::span<const Rect> charFrames) {
  std::optional<std::int64_t> best;
  double bestDistance = 0;
  for (std::size_t index = 0; index < charFrames.size(); ++index) {
    double boundary = charFrames[index].maxX();
    if (index + 1 < charFrames.size()) {
      boundary = (boundary + charFrames[index + 1].minX()) / 2;
    }
    // A frame without a position (not a number) counts as infinitely far.
    double distance = std::fabs(boundary - x);
    if (std::isnan(distance)) {
      distance = std::numeric_limits<double>::infinity();
    }
    // The first frame is taken even at infinite distance, so a non-empty list always gives a
    // result; the strict comparison keeps the earlier boundary on ties.
    if (!best || distance < bestDistance) {
      best = static_cast<std::int64_t>(index) + 1;
      bestDistance = distance;
    }
  }
  return best;
}

} // namespace tessel::ReadingBoundary
