/*
 * Checks the carousel maths by tables of inputs and expected results, one test each for placing,
 * following, dragging and releasing. The functions under test keep no state, so rows and tests can
 * run in any order. Besides ordinary values, the tables hold not-a-number, infinities and item
 * counts of zero or less, where clamping and rounding are easiest to break.
 */
#include "TesselCore/look/CoverFlowMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TesselCore/testing/NonFinite.h"

namespace tessel {
namespace {

using nonfinite::infinity;
using nonfinite::nan;
// The order of far items saturates here: at offset 1e300 it would be 100 - 4e300, far below what
// 64 bits hold.
constexpr std::int64_t lowestOrder = std::numeric_limits<std::int64_t>::min();

using Place = CoverFlowMath::Place;

// For offset -2.5 the first step gives 78 and the other 1.5 items 30 each, so x is -(78 + 45) =
// -123; depth and turn stop growing at one item, and the order is 100 - 10 = 90.
TEST(CoverFlowMath, PlacesByOffset) {
  const struct {
    double offset;
    Place expected;
  } cases[] = {
      {0, {0, 0, 0, 100}},
      {1, {78, -70, -62, 96}},
      {-1, {-78, -70, 62, 96}},
      {-2.5, {-123, -70, 62, 90}},
      {0.5, {39, -35, -31, 98}},
      {0.625, {48.75, -43.75, -38.75, 97}}, // 4 × 0.625 = 2.5 rounds away from zero
      {3, {138, -70, -62, 88}},
      // Not a number counts as the middle; infinity is infinitely far aside and drawn lowest.
      {nan, {0, 0, 0, 100}},
      {infinity, {infinity, -70, -62, lowestOrder}},
      {-infinity, {-infinity, -70, 62, lowestOrder}},
      {1e300, {1e300 * 30, -70, -62, lowestOrder}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    const Place place = CoverFlowMath::place(c.offset);
    // Compared member by member, as the computed doubles may differ in the last bits; the order is
    // an integer and must match exactly.
    EXPECT_DOUBLE_EQ(place.x, c.expected.x);
    EXPECT_DOUBLE_EQ(place.z, c.expected.z);
    EXPECT_DOUBLE_EQ(place.rotateY, c.expected.rotateY);
    EXPECT_EQ(place.order, c.expected.order);
  }
}

// One frame at 60 Hz leaves 0.84 of the distance, so 0 moves to 1.6 on the way to 10. Each half
// frame leaves the square root of 0.84, and two of them multiply back to 0.84.
TEST(CoverFlowMath, FollowsTheGoalIndependentlyOfTheFrameRate) {
  EXPECT_EQ(CoverFlowMath::follow(0, 10, 1.0 / 60, true), 10);
  EXPECT_NEAR(CoverFlowMath::follow(0, 10, 1.0 / 60, false), 1.6, 1e-12);
  // Two frames at 120 Hz land where one frame at 60 Hz does.
  const double half = CoverFlowMath::follow(0, 10, 1.0 / 120, false);
  EXPECT_NEAR(CoverFlowMath::follow(half, 10, 1.0 / 120, false), 1.6, 1e-12);
  EXPECT_EQ(CoverFlowMath::follow(4, 4, 1.0 / 60, false), 4);
  // Within 0.001 of the goal it snaps.
  EXPECT_EQ(CoverFlowMath::follow(9.9989, 10, 1.0 / 60, false), 10);
  // Snapping looks at the distance left after the step: 0.002 shrinks to 0.00168 and stays, while
  // the 0.0011 above shrinks to 0.000924 and snaps.
  EXPECT_NE(CoverFlowMath::follow(9.998, 10, 1.0 / 60, false), 10);
  EXPECT_EQ(CoverFlowMath::follow(3, 10, 0, false), 3);
}

// Dragging by -340 points asks for 2 + 10 = 12 and is held to 9, the last of ten items.
TEST(CoverFlowMath, DragAndClamp) {
  const struct {
    double start;
    double dx;
    int count;
    double expected;
  } cases[] = {
      {2, 68, 10, 0},        {2, -340, 10, 9}, {2, -17, 10, 2.5}, {2, 34, 10, 1},
      {2, 68, 0, 0},         {2, -340, 0, 0},  {5, 0, -3, 0},     {2, infinity, 10, 0},
      {2, -infinity, 10, 9}, {nan, 0, 10, 9},  {2, nan, 10, 9},   {nan, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.dx << " " << c.count);
    EXPECT_DOUBLE_EQ(CoverFlowMath::dragGoal(c.start, c.dx, c.count), c.expected);
  }
  EXPECT_EQ(CoverFlowMath::clamp(-1, 10), 0);
  EXPECT_EQ(CoverFlowMath::clamp(12.5, 10), 9);
  EXPECT_EQ(CoverFlowMath::clamp(4.25, 10), 4.25);
}

// The fling is capped before it is subtracted: 3000 points per second would be 9.7 items, becomes
// 5, and 0.4 - 5 is then held to 0.
TEST(CoverFlowMath, ReleaseGoals) {
  const struct {
    double goal;
    double velocity;
    int count;
    int expected;
  } cases[] = {
      {3.4, 0, 10, 3},
      {3.5, 0, 10, 4}, // halves away from zero
      {0.4, 3000, 10, 0},
      {5, 1e6, 10, 0}, // a fling moves at most five items
      {5, -1e6, 20, 10},
      {5, -309.09, 20, 6}, // one item of fling: 309.09 × 0.11 / 34 ≈ 1
      {8, -1e6, 10, 9},
      {3, 0, 0, 0},
      {3, 0, -1, 0},
      // Not-a-number goals and velocities count as 0; infinite ones hold to the ends.
      {nan, 0, 10, 0},
      {4, nan, 10, 4},
      {infinity, 0, 10, 9},
      {-infinity, 0, 10, 0},
      {4, infinity, 10, 0},
      {4, -infinity, 10, 9},
      {1e300, 0, 10, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.goal << " " << c.velocity << " " << c.count);
    EXPECT_EQ(CoverFlowMath::releaseGoal(c.goal, c.velocity, c.count), c.expected);
  }
}

} // namespace
} // namespace tessel
