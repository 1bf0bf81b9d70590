#include "TesselCore/input/FlickResolver.h"

#include <cmath>
#include <limits>

namespace tessel {
namespace {

bool isHorizontal(FlickDirection direction) {
  return direction == FlickDirection::left || direction == FlickDirection::right;
}

bool isVertical(FlickDirection direction) {
  return direction == FlickDirection::up || direction == FlickDirection::down;
}

// The length of the vector; not a number when either component is not one (hypot alone gives
// infinity for an infinite component beside one that is not a number).
double length(double dx, double dy) {
  return std::isnan(dx) || std::isnan(dy) ? std::numeric_limits<double>::quiet_NaN()
                                          : std::hypot(dx, dy);
}

} // namespace

double FlickResolver::effectiveThreshold() const {
  // Written so that a sensitivity that is not a number counts as the minimum too.
  return threshold / (sensitivity > minimumSensitivity ? sensitivity : minimumSensitivity);
}

FlickDirection FlickResolver::direction(Point from, Point to) const {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  // Negated so that a distance that is not a number is a tap, never a flick.
  if (!(length(dx, dy) >= effectiveThreshold())) {
    return FlickDirection::center;
  }
  if (std::abs(dx) >= std::abs(dy)) {
    return dx < 0 ? FlickDirection::left : FlickDirection::right;
  }
  return dy < 0 ? FlickDirection::up : FlickDirection::down;
}

FlickDirection FlickResolver::direction(Point from, Point to, FlickDirection current) const {
  if (current == FlickDirection::center) {
    return direction(from, to);
  }
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  if (!(length(dx, dy) >= pullBackFraction * effectiveThreshold())) {
    return FlickDirection::center;
  }
  const FlickDirection next = direction(from, to);
  if (next == FlickDirection::center || next == current) {
    return current;
  }
  if (isHorizontal(next) == isHorizontal(current)) {
    return next;
  }
  if (isVertical(next)) {
    return std::abs(dy) > axisDominance * std::abs(dx) ? next : current;
  }
  return std::abs(dx) > axisDominance * std::abs(dy) ? next : current;
}

} // namespace tessel
