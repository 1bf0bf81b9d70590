#pragma once
// Interpolation and easing curves shared by the animations and the frame blends. Each is the
// plain formula, unclamped, so that callers that pin a figure get the same double everywhere.

namespace tessel {

// a at t = 0, b at t = 1, on the straight line between (and beyond) them: a + (b − a) × t.
constexpr double mix(double a, double b, double t) {
  return a + (b - a) * t;
}

// The smoothstep curve x² × (3 − 2x): 0 at 0, 1 at 1, flat at both; not limited outside 0…1.
constexpr double smoothstep(double x) {
  return x * x * (3 - 2 * x);
}

} // namespace tessel
