/*
 * Checks the detent curve, the events of feed and the ring arithmetic of CrownDetent. Event
 * sequences share one dial, because each result depends on the seat and step left by the values
 * before it, while rejected values each get a fresh dial to compare with its earlier state.
 */
#include "TesselCore/geometry/CrownDetent.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Event = CrownDetent::Event;

// Flattens an event to text, so that a whole sequence fits in a table and a failure shows which
// event came.
std::string describe(const std::optional<Event>& event) {
  if (!event) {
    return "none";
  }
  if (const auto* seat = std::get_if<Event::Seat>(&event->value)) {
    return "seat(" + std::to_string(seat->index) + ")";
  }
  return "tick";
}

TEST(CrownDetent, PositionRestsAtWholeValuesAndMovesSmoothlyBetween) {
  const struct {
    double x;
    double position;
  } cases[] = {
      {0.1, 0}, {0.15, 0}, {0.5, 0.5}, {0.85, 1}, {0.95, 1}, {1.2, 1.0146}, {2, 2}, {-0.2, -0.0146},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(CrownDetent::position(c.x), c.position, 5e-5);
  }
  EXPECT_TRUE(std::isnan(CrownDetent::position(std::nan(""))));
}

TEST(CrownDetent, FeedSeatsAndTicksThroughTheRing) {
  CrownDetent dial(5, 0);
  const struct {
    double value;
    // The order of the rows matters. At 0.3 the curve is at 0.354 thirds, just outside the catch
    // of 0.35, so nothing happens; at 0.5 it lies half-way between two thirds. On the way back,
    // 0.4 ticks because step 1 differs from the last step, 3.
    const char* event;
  } steps[] = {
      {0.3, "none"}, {0.45, "tick"}, {0.5, "none"}, {0.6, "tick"},     {0.9, "seat(1)"},
      {1.0, "none"}, {0.7, "none"},  {0.4, "tick"}, {-0.2, "seat(0)"}, {-0.9, "seat(4)"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.value);
    EXPECT_EQ(describe(dial.feed(step.value)), step.event);
  }
  // The seat stays unwrapped at -1 while the ring index is 4.
  EXPECT_EQ(dial.seated, -1);
  EXPECT_EQ(dial.seatedIndex(), 4);
}

TEST(CrownDetent, FeedSkipsSeveralDetentsAtOnce) {
  CrownDetent dial(5, 0);
  EXPECT_EQ(describe(dial.feed(7.9)), "seat(3)"); // detent 8 on a ring of five
  EXPECT_EQ(dial.seated, 8);
  EXPECT_EQ(dial.lastStep, 24);
}

TEST(CrownDetent, FeedIgnoresValuesItCannotCountOn) {
  // The last value is the next double after 2^53, as 2^53 + 1 cannot be represented.
  const double values[] = {std::nan(""),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           1e19,
                           -1e300,
                           CrownDetent::largestDetent + 2};
  for (const double value : values) {
    SCOPED_TRACE(value);
    CrownDetent dial(5, 2);
    const CrownDetent before = dial;
    EXPECT_EQ(dial.feed(value), std::nullopt);
    EXPECT_EQ(dial, before);
  }
  // The largest whole value still counts.
  CrownDetent dial(5, 0);
  EXPECT_EQ(describe(dial.feed(CrownDetent::largestDetent)), "seat(2)"); // 2^53 mod 5
}

TEST(CrownDetent, StartFarOutKeepsItsStepsInRange) {
  const CrownDetent far(5, std::numeric_limits<std::int64_t>::max());
  // Three times the start would overflow, so the step is held at the highest value.
  EXPECT_EQ(far.lastStep, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(CrownDetent(5, -2).lastStep, -6);
}

TEST(CrownDetent, WrapAndDistanceOnTheRing) {
  EXPECT_EQ(CrownDetent::wrap(-1, 5), 4);
  EXPECT_EQ(CrownDetent::wrap(7, 0), 0);
  EXPECT_EQ(CrownDetent::wrap(12, 5), 2);
  EXPECT_EQ(CrownDetent::wrap(-10, 5), 0);
  // The remainder of -2^63 by 5 is -3, which wraps to 2.
  EXPECT_EQ(CrownDetent::wrap(std::numeric_limits<std::int64_t>::min(), 5), 2);
  EXPECT_EQ(CrownDetent::wrap(3, -4), 0);
  const struct {
    double value;
    std::int64_t index;
    double distance;
  } cases[] = {
      {4.5, 0, 0.5}, {0.5, 4, -1.5}, {2.5, 0, -2.5}, {0, 0, 0}, {1, 3, 2}, {3, 1, -2}, {12, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " from " << c.index);
    // Exact comparison works because the inputs are whole or half numbers. From 12 to index 1 the
    // difference is -11, which fmod reduces to -1.
    EXPECT_EQ(CrownDetent::distance(c.value, c.index, 5), c.distance);
  }
}

} // namespace
} // namespace tessel
