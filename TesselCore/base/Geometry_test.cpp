#include "TesselCore/base/Geometry.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(Rect, ContainsIncludesMinimumEdgesAndExcludesMaximumEdges) {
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
  EXPECT_FALSE(rect.contains({40, 60}));
}

TEST(Rect, EmptyRectContainsNothing) {
  EXPECT_FALSE((Rect{{5, 5}, {0, 10}}).contains({5, 5}));
}

} // namespace
} // namespace tessel
