/*
 * Turns a stream of raw dial values into seat and tick events. Each value passed to feed is bent
 * by position into a curve with flat ends, and the result is compared with the stored seat and
 * last step, so the same value can give different events depending on what came before. Detents
 * are kept unwrapped and are reduced to a ring index only when reported.
 */
#include "TesselCore/geometry/CrownDetent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TesselCore/base/Easing.h"

namespace tessel {
namespace {

// Width of the moving part of each unit.
constexpr double travel = 1 - 2 * CrownDetent::hold;
// How near a third of a detent the curve must come for that step to count.
constexpr double stepCatch = 0.35;

// Multiplies by the steps per detent, checking by division beforehand because signed overflow is
// undefined.
std::int64_t stepsOf(std::int64_t detent) {
  constexpr auto highest = std::numeric_limits<std::int64_t>::max();
  constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
  if (detent > highest / CrownDetent::steps) {
    return highest;
  }
  if (detent < lowest / CrownDetent::steps) {
    return lowest;
  }
  return detent * CrownDetent::steps;
}

} // namespace

CrownDetent::CrownDetent(std::int64_t count, std::int64_t start)
    : count(count), seated(start), lastStep(stepsOf(start)) {}

std::int64_t CrownDetent::wrap(std::int64_t index, std::int64_t count) {
  if (count <= 0) {
    return 0;
  }
  const std::int64_t remainder = index % count;
  // The C++ remainder takes the sign of the index: -1 % 5 is -1, which becomes 4.
  return remainder < 0 ? remainder + count : remainder;
}

double CrownDetent::distance(double value, std::int64_t index, std::int64_t count) {
  const double ring = static_cast<double>(count);
  const double d = std::fmod(static_cast<double>(index) - value, ring);
  // fmod leaves a value between -ring and ring, so one turn at most is needed: from 0.5 to index 4
  // of 5 gives 3.5, folded to -1.5.
  if (d >= ring / 2) {
    return d - ring;
  }
  if (d < -ring / 2) {
    return d + ring;
  }
  return d;
}

double CrownDetent::position(double x) {
  const double whole = std::floor(x);
  double u = (x - whole - hold) / travel;
  // An infinite x makes u not a number; with 0 the result is x itself.
  u = std::isnan(u) ? 0 : std::clamp(u, 0.0, 1.0);
  return whole + smoothstep(u);
}

std::optional<CrownDetent::Event> CrownDetent::feed(double x) {
  if (!std::isfinite(x) || std::abs(std::floor(x)) > largestDetent) {
    return std::nullopt;
  }
  const double p = position(x);
  // Within ±(2^53 + 1), so every conversion below is exact and in range.
  std::optional<std::int64_t> newSeat;
  // Rounding towards the old seat keeps it until the curve reaches another whole value: from seat
  // 0 a curve at 0.9 changes nothing.
  if (std::floor(p) > static_cast<double>(seated)) {
    newSeat = static_cast<std::int64_t>(std::floor(p));
  } else if (std::ceil(p) < static_cast<double>(seated)) {
    newSeat = static_cast<std::int64_t>(std::ceil(p));
  }
  bool tick = false;
  const double thirds = static_cast<double>(steps) * p;
  const double nearest = std::round(thirds);
  const auto step = static_cast<std::int64_t>(nearest);
  if (std::abs(thirds - nearest) < stepCatch && step != lastStep) {
    // Stored even when a seat is reported below, so the same step does not tick later.
    lastStep = step;
    tick = step % steps != 0;
  }
  if (newSeat) {
    seated = *newSeat;
    return Event{Event::Seat{seatedIndex()}};
  }
  if (tick) {
    return Event{Event::Tick{}};
  }
  return std::nullopt;
}

} // namespace tessel
