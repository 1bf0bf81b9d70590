/*
 * Checks the nearest boundary for touches around two frames and for no frames.
 */
#include "TesselCore/composition/ReadingBoundary.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessel {
namespace {

TEST(ReadingBoundary, NearestBoundaryBetweenFrames) {
  // The boundaries lie at (10 + 12) / 2 = 11 and 22, so the choice flips at 16.5, between 16.4 and
  // 16.6.
  const std::vector<Rect> frames = {{{0, 0}, {10, 20}}, {{12, 0}, {10, 20}}};
  const struct {
    double x;
    std::int64_t expected;
  } cases[] = {{5, 1}, {30, 2}, {11, 1}, {-100, 1}, {16.4, 1}, {16.6, 2}, {22, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReadingBoundary::nearest(c.x, frames), c.expected) << c.x;
  }
  EXPECT_EQ(ReadingBoundary::nearest(5, {}), std::nullopt);
}

} // namespace
} // namespace tessel
