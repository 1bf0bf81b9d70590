#pragma once
// The grid of square emoji cells in a narrow strip, such as the column beside the keys: how large
// a cell is and how many columns and rows fit.

#include <cstdint>

namespace tessel::EmojiStrip {

struct Grid {
  double side = 0; // points
  std::int64_t cols = 0;
  std::int64_t rows = 0;

  bool operator==(const Grid&) const = default;
};

// The preferred cell side lies between these.
inline constexpr double minSide = 32;
inline constexpr double maxSide = 44;
// A strip too short for more than this many rows of cells tries taller cells, four of them, when
// they would be at least tallSide points.
inline constexpr std::int64_t shortStripRows = 3;
inline constexpr double tallRows = 4;
inline constexpr double tallSide = 36;

// The grid for a strip of the given width and height in points: the width held to the preferred
// side (so a strip narrower than 32 points still gets one column of 32-point cells), or taller
// cells in a short strip (possibly above 44 points). Side 0 and no cells for a width or height of
// 0 or below, or one that is not finite.
Grid grid(double width, double height);
// cols × rows of the grid, held to the 64-bit range.
std::int64_t count(double width, double height);

} // namespace tessel::EmojiStrip
