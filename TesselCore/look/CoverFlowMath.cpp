#include "TesselCore/look/CoverFlowMath.h"

#include <algorithm>
#include <cmath>

#include "TesselCore/base/Rounding.h"

namespace tessel::CoverFlowMath {
namespace {

// The first neighbour lies this far aside, every further item this much more.
constexpr double firstStep = 78;
constexpr double furtherStep = 30;
constexpr double depth = 70;
constexpr double turn = 62;
constexpr int middleOrder = 100;
constexpr double orderStep = 4;
// The fraction of the remaining distance left after 1/60 s, and the frames per second it
// refers to.
constexpr double keep = 1 - followShare;
constexpr double framesPerSecond = 60;
constexpr double snapDistance = 0.001;
// Seconds of velocity a fling carries on.
constexpr double flingTime = 0.11;

} // namespace

Place place(double offset) {
  const double o = std::isnan(offset) ? 0 : offset;
  const double a = std::abs(o);
  const double s = o > 0 ? 1 : o < 0 ? -1 : 0;
  const double n = std::min(a, 1.0);
  const double b = std::max(a - 1, 0.0);
  return {s * (firstStep * n + furtherStep * b), -depth * n, -turn * s * n,
          saturatedInt64(middleOrder - std::round(orderStep * a))};
}

double follow(double pos, double goal, double dt, bool reduceMotion) {
  if (reduceMotion) {
    return goal;
  }
  const double next = pos + (goal - pos) * (1 - std::pow(keep, framesPerSecond * dt));
  return std::abs(goal - next) < snapDistance ? goal : next;
}

double clamp(double x, int count) {
  const double upper = count < 1 ? 0 : count - 1.0;
  if (std::isnan(x)) {
    return upper;
  }
  return std::clamp(x, 0.0, upper);
}

double dragGoal(double start, double dx, int count) {
  return clamp(start - dx / pointsPerItem, count);
}

int releaseGoal(double goal, double velocity, int count) {
  if (count < 1) {
    return 0;
  }
  double fling = std::clamp(velocity * flingTime / pointsPerItem, -maxFling, maxFling);
  if (std::isnan(fling)) {
    fling = 0;
  }
  double target = std::round(goal - fling);
  if (std::isnan(target)) {
    target = 0;
  }
  // Held to 0 ... count - 1 in floating point, the conversion is exact.
  return static_cast<int>(std::clamp(target, 0.0, count - 1.0));
}

} // namespace tessel::CoverFlowMath
