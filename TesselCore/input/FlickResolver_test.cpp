#include "TesselCore/input/FlickResolver.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tessel {
namespace {

using D = FlickDirection;

constexpr Point start{100, 100};

Point moved(double dx, double dy) {
  return {start.x + dx, start.y + dy};
}

TEST(FlickResolver, EffectiveThresholdFollowsTheSensitivityDownToATenth) {
  EXPECT_DOUBLE_EQ((FlickResolver{24, 2}.effectiveThreshold()), 12);
  EXPECT_DOUBLE_EQ((FlickResolver{24, 1}.effectiveThreshold()), 24);
  EXPECT_DOUBLE_EQ((FlickResolver{24, 0}.effectiveThreshold()), 240);
  EXPECT_DOUBLE_EQ((FlickResolver{24, -3}.effectiveThreshold()), 240);
  EXPECT_DOUBLE_EQ((FlickResolver{24, std::nan("")}.effectiveThreshold()), 240);
}

TEST(FlickResolver, PlainDirectionFromTheDistanceAndTheDominantAxis) {
  const FlickResolver resolver{24, 2}; // effective threshold 12
  const struct {
    double dx;
    double dy;
    D expected;
  } cases[] = {
      {0, 0, D::center}, {11.99, 0, D::center},
      {12, 0, D::right}, // exactly the threshold is a flick
      {-12, 0, D::left}, {0, -12, D::up},
      {0, 12, D::down},  {9, -9, D::right},  // |dx| = |dy| goes horizontal
      {-9, 9, D::left},  {-8, 8, D::center}, // 11.3 points: below the threshold
      {5, -20, D::up},   {-20, 19.9, D::left},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    EXPECT_EQ(resolver.direction(start, moved(c.dx, c.dy)), c.expected);
    // A touch that has been a tap so far follows the plain rule.
    EXPECT_EQ(resolver.direction(start, moved(c.dx, c.dy), D::center), c.expected);
  }
  EXPECT_EQ((FlickResolver{24, 0}.direction(start, moved(239, 0))), D::center);
  EXPECT_EQ((FlickResolver{24, 0}.direction(start, moved(240, 0))), D::right);
}

TEST(FlickResolver, NotANumberIsATap) {
  const FlickResolver resolver{24, 1};
  const double nan = std::nan("");
  EXPECT_EQ(resolver.direction(start, {nan, 100}), D::center);
  EXPECT_EQ(resolver.direction(start, {100, nan}, D::left), D::center);
  // hypot gives an infinite distance when the other coordinate is infinite.
  const double inf = std::numeric_limits<double>::infinity();
  for (const Point point : {Point{inf, nan}, Point{nan, -inf}}) {
    SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
    EXPECT_EQ(resolver.direction(start, point), D::center);
    EXPECT_EQ(resolver.direction(start, point, D::left), D::center);
    EXPECT_EQ(resolver.direction(start, point, D::up), D::center);
  }
}

TEST(FlickResolver, MovingFlickKeepsItsDirectionWithHysteresis) {
  const FlickResolver resolver{24, 1}; // effective threshold 24
  const struct {
    D current;
    double dx;
    double dy;
    D expected;
  } cases[] = {
      // Pulled back: kept down to 0.6 × the threshold, a tap below it.
      {D::left, -0.7 * 24, 0, D::left},
      {D::left, -0.6 * 24, 0, D::left},
      {D::left, -0.5 * 24, 0, D::center},
      {D::up, 0, -15, D::up},
      // Along the same axis the other way at once.
      {D::left, 30, 0, D::right},
      {D::left, 15, 0, D::left}, // on the right, but not yet a flick
      {D::down, 0, -24, D::up},
      // Onto the other axis only once it dominates by 1.3.
      {D::left, -20, 26, D::left}, // |dy| = 1.3 × |dx| exactly
      {D::left, -20, 26.1, D::down},
      {D::left, 20, 40, D::down},
      {D::up, 26, -20, D::up}, // |dx| = 1.3 × |dy| exactly
      {D::up, 26.1, -20, D::right},
      {D::up, -30, 24, D::up}, // plain rule says left, but not by 1.3
      // The plain direction itself unchanged.
      {D::right, 30, 1, D::right},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << toRaw(c.current) << ": " << c.dx << ", " << c.dy);
    EXPECT_EQ(resolver.direction(start, moved(c.dx, c.dy), c.current), c.expected);
  }
}

} // namespace
} // namespace tessel
