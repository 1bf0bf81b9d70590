/*
 * Derives a square cell from the strip's width, adjusts it to the height of a short strip, and
 * counts the cells that fit.
 */
#include "TesselCore/emoji/EmojiStrip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TesselCore/base/Rounding.h"

namespace tessel::EmojiStrip {

Grid grid(double width, double height) {
  if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0)) {
    return {};
  }
  double side = std::clamp(width, minSide, maxSide);
  if (saturatedInt64(height / side) <= shortStripRows) {
    // For 40 × 150 points, three rows of 40 fit; a quarter of the height is 37, at least 36, so
    // four rows of 37 are used.
    const double quarter = std::floor(height / tallRows);
    if (quarter >= tallSide) {
      side = quarter;
    }
  }
  return {side, std::max<std::int64_t>(1, saturatedInt64(width / side)),
          std::max<std::int64_t>(0, saturatedInt64(height / side))};
}

std::int64_t count(double width, double height) {
  const Grid cells = grid(width, height);
  // Dividing first detects an overflow without causing one, and the test for zero rows guards the
  // division.
  if (cells.rows != 0 && cells.cols > std::numeric_limits<std::int64_t>::max() / cells.rows) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return cells.cols * cells.rows;
}

} // namespace tessel::EmojiStrip
