#pragma once
// Plane geometry in points. A rectangle with a negative width or height covers the same area
// as its standardised form (origin moved to the minimum corner, sizes made positive); every
// accessor below answers for that form.

#include <algorithm>
#include <cmath>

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

  // The smallest rectangle holding both.
  constexpr Rect united(const Rect& other) const {
    const double left = std::min(minX(), other.minX());
    const double top = std::min(minY(), other.minY());
    return {{left, top},
            {std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top}};
  }
  // The standardised rectangle with dx taken off the left and the right and dy off the top and
  // the bottom; negative amounts grow it. An inset beyond the middle leaves a negative size.
  constexpr Rect insetBy(double dx, double dy) const {
    return {{minX() + dx, minY() + dy}, {width() - 2 * dx, height() - 2 * dy}};
  }
  // The same rectangle moved by (dx, dy).
  constexpr Rect offsetBy(double dx, double dy) const {
    return {{origin.x + dx, origin.y + dy}, size};
  }

  bool operator==(const Rect&) const = default;
};

// Points as vectors: sums, differences and multiples, coordinate by coordinate.
constexpr Point operator+(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Point operator*(double factor, Point a) {
  return {factor * a.x, factor * a.y};
}

// The straight-line distance between the points.
inline double distance(Point a, Point b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace tessel
