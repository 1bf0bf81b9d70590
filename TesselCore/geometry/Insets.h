#pragma once
// Distances in from the four edges of an area, such as its safe-area insets, in points.

namespace tessel {

struct Insets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;

  // All four 0.
  static const Insets zero;

  bool operator==(const Insets&) const = default;
};

inline constexpr Insets Insets::zero{};

} // namespace tessel
