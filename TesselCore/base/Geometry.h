#pragma once
// Plane geometry in points. A rectangle with a negative width or height covers the same area
// as its standardised form (origin moved to the minimum corner, sizes made positive); every
// accessor below answers for that form.

#include <algorithm>

namespace tessel {

struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;

  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr double minX() const { return std::min(origin.x, origin.x + size.width); }
  constexpr double maxX() const { return std::max(origin.x, origin.x + size.width); }
  constexpr double minY() const { return std::min(origin.y, origin.y + size.height); }
  constexpr double maxY() const { return std::max(origin.y, origin.y + size.height); }
  constexpr double midX() const { return (minX() + maxX()) / 2; }
  constexpr double midY() const { return (minY() + maxY()) / 2; }
  constexpr double width() const { return maxX() - minX(); }
  constexpr double height() const { return maxY() - minY(); }

  // True when the point lies inside: the minimum edges belong to the rectangle, the maximum
  // edges do not, so an empty rectangle contains nothing.
  constexpr bool contains(Point point) const {
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
  }

  bool operator==(const Rect&) const = default;
};

} // namespace tessel
