#include "TesselCore/input/CursorTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TesselCore/base/Rounding.h"

namespace tessel {
namespace {

// Whole steps in a distance, truncated towards zero; not-a-number is no step, and anything
// beyond the range of int is cut to it before converting.
int wholeSteps(double distance, double stepSize) {
  const std::int64_t steps = saturatedInt64(distance / stepSize);
  return static_cast<int>(std::clamp<std::int64_t>(steps, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

} // namespace

void CursorTracker::begin(Point at, double time) {
  anchor = at;
  last = at;
  lastTime = time;
}

double CursorTracker::multiplier(double speed) const {
  if (speed > slowSpeed && acceleration > 0) {
    return std::min(1 + acceleration * (speed - slowSpeed) / slowSpeed, maxMultiplier);
  }
  return 1;
}

CursorStep CursorTracker::move(Point to, double time) {
  const double elapsed = std::max(time - lastTime, minimumInterval);
  const double speed = std::abs(to.x - last.x) / elapsed;
  last = to;
  lastTime = time;

  const double charWidth = pointsPerChar / multiplier(speed);
  CursorStep step;
  step.chars = wholeSteps(to.x - anchor.x, charWidth);
  if (step.chars != 0) {
    anchor.x += step.chars * charWidth;
  }
  step.lines = wholeSteps(to.y - anchor.y, pointsPerLine);
  if (step.lines != 0) {
    anchor.y += step.lines * pointsPerLine;
  }
  return step;
}

} // namespace tessel
