/*
 * Checks rectangle and point arithmetic against hand-computed results, with rectangles of negative
 * size beside their standardised twins. Comparisons of results are exact, which works because the
 * inputs are whole numbers or binary fractions such as 0.5 and 6.25.
 */
#include "TesselCore/base/Geometry.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(Rect, ContainsIncludesMinimumEdgesAndExcludesMaximumEdges) {
  // Covers x from 10 up to 40 and y from 20 up to 60.
  const Rect rect{{10, 20}, {30, 40}};
  const struct {
    Point point;
    bool inside;
  } cases[] = {
      {{10, 20}, true},  {{39.999, 59.999}, true}, {{40, 30}, false},
      {{20, 60}, false}, {{9.999, 30}, false},     {{25, 19.999}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(rect.contains(c.point), c.inside);
  }
}

TEST(Rect, NegativeSizesAreStandardised) {
  const Rect rect{{40, 60}, {-30, -40}};
  EXPECT_EQ(rect.minX(), 10);
  EXPECT_EQ(rect.maxY(), 60);
  EXPECT_EQ(rect.width(), 30);
  EXPECT_TRUE(rect.contains({10, 20}));
  // The stored origin is the maximum corner here, so it lies outside.
  EXPECT_FALSE(rect.contains({40, 60}));
}

TEST(Rect, EmptyRectContainsNothing) {
  // Both x edges are 5, and no x is at least 5 and also below 5.
  EXPECT_FALSE((Rect{{5, 5}, {0, 10}}).contains({5, 5}));
}

TEST(Rect, UnionInsetAndOffsetWorkOnTheStandardisedForm) {
  const Rect a{{10, 20}, {30, 40}};
  const Rect flipped{{40, 60}, {-30, -40}}; // the same area as a
  const Rect b{{-5, 30}, {10, 50}};
  // For the union, x runs from -5 to 40 and y from 20 to 80, giving 45 by 60. The inset of 20
  // leaves a width of 30 - 40 = -10 from x = 30.
  const struct {
    const char* name;
    Rect result;
    Rect expected;
  } cases[] = {
      {"union", a.united(b), {{-5, 20}, {45, 60}}},
      {"union of a flipped rectangle", flipped.united(b), {{-5, 20}, {45, 60}}},
      {"union with itself", a.united(a), a},
      {"inset", a.insetBy(3, 5), {{13, 25}, {24, 30}}},
      {"inset of a flipped rectangle", flipped.insetBy(3, 5), {{13, 25}, {24, 30}}},
      {"negative inset grows", a.insetBy(-3, -0.5), {{7, 19.5}, {36, 41}}},
      {"inset past the middle", a.insetBy(20, 0), {{30, 20}, {-10, 40}}},
      {"offset", a.offsetBy(-10, 2.5), {{0, 22.5}, {30, 40}}},
      {"offset keeps a negative size", flipped.offsetBy(1, 1), {{41, 61}, {-30, -40}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, c.expected);
  }
  // An inset past the middle covers the standardised remainder, as every negative size does.
  EXPECT_EQ(a.insetBy(20, 0).width(), 10);
}

TEST(Point, AddsSubtractsScalesAndMeasuresCoordinateByCoordinate) {
  constexpr Point a{1.5, -2};
  constexpr Point b{-4, 6.25};
  // Evaluated at compile time, so these also fail to build if an operator stops being constexpr;
  // distance is not constexpr and is checked at run time.
  static_assert(a + b == Point{-2.5, 4.25});
  static_assert(a - b == Point{5.5, -8.25});
  static_assert(-2 * a == Point{-3, 4});
  EXPECT_EQ(distance(Point{1, 2}, Point{4, 6}), 5);
  EXPECT_EQ(distance(Point{4, 6}, Point{1, 2}), 5);
  EXPECT_EQ(distance(a, a), 0);
}

} // namespace
} // namespace tessel
