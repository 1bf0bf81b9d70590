#include "TesselCore/input/CursorTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessel {
namespace {

TEST(CursorTracker, MultiplierGrowsAboveTheSlowSpeedUpToItsCap) {
  const struct {
    double acceleration;
    double speed;
    double multiplier;
  } cases[] = {
      {1, 300, 1},   {1, 299, 1},          {1, 600, 2},
      {1, 3000, 6},  {0.5, 900, 2},        {0, 3000, 1},
      {-1, 3000, 1}, {1, std::nan(""), 1}, {std::numeric_limits<double>::infinity(), 301, 6},
  };
  for (const auto& c : cases) {
    const CursorTracker tracker(10, 20, c.acceleration);
    EXPECT_DOUBLE_EQ(tracker.multiplier(c.speed), c.multiplier)
        << c.acceleration << " at " << c.speed;
  }
}

TEST(CursorTracker, SlowDragKeepsTheRemainderForTheNextMove) {
  CursorTracker tracker(10, 20, 1);
  tracker.begin({0, 0}, 0);
  EXPECT_EQ(tracker.move({25, 0}, 1), (CursorStep{2, 0})); // 25 points per second
  EXPECT_EQ(tracker.move({30, 0}, 2), (CursorStep{1, 0}));
  EXPECT_EQ(tracker.move({21, 0}, 3), (CursorStep{0, 0}));
  EXPECT_EQ(tracker.move({19, 0}, 4), (CursorStep{-1, 0}));
}

TEST(CursorTracker, FastDragTakesShorterStepsAndLinesAreNotAccelerated) {
  CursorTracker tracker(10, 20, 1);
  tracker.begin({0, 0}, 0);
  // 60 points in 0.1 s is 600 points per second: 5 points a character. 45 points down at
  // the same time are two whole lines, not accelerated.
  EXPECT_EQ(tracker.move({60, 45}, 0.1), (CursorStep{12, 2}));
  EXPECT_EQ(tracker.move({60, 60}, 0.2), (CursorStep{0, 1}));
}

TEST(CursorTracker, MovesCloserThanTheMinimumIntervalAreTimedOverIt) {
  CursorTracker tracker(0.5, 20, 1);
  tracker.begin({0, 0}, 0);
  // Over 1/240 s one point is 240 points per second, not accelerated; over the real 1 ms it
  // would be 1,000 and give six steps.
  EXPECT_EQ(tracker.move({1, 0}, 0.001), (CursorStep{2, 0}));
}

TEST(CursorTracker, DragsThatAreNoNumberOrHugeStayDefined) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double infinity = std::numeric_limits<double>::infinity();
  CursorTracker tracker(10, 20, 1);
  tracker.begin({0, 0}, 0);
  EXPECT_EQ(tracker.move({nan, nan}, 1), CursorStep::none());
  tracker.begin({0, 0}, 0);
  EXPECT_EQ(tracker.move({1e300, -1e300}, 1e300),
            (CursorStep{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));
  tracker.begin({0, 0}, 0);
  EXPECT_EQ(tracker.move({-infinity, 0}, nan).chars, std::numeric_limits<int>::min());

  CursorTracker flat(0, 0, 1);
  flat.begin({0, 0}, 0);
  EXPECT_EQ(flat.move({0, 0}, 1), CursorStep::none());
  EXPECT_EQ(flat.move({5, -5}, 2),
            (CursorStep{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));
}

} // namespace
} // namespace tessel
