/*
 * Runs one table of placements with spacing 0.1 through BarPlacement::place and compares the whole
 * resulting list, so order and untouched buttons are checked along with the moved one.
 */
#include "TesselCore/geometry/BarPlacement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessel {
namespace {

TEST(BarPlacement, KeepsTheSpacingFromTheOtherButton) {
  using K = BarItem::Kind;
  // Serves both as the input and as the expected result of the cases where nothing may change.
  const std::vector<BarItem> mic{{K::mic, 0.5}};
  const struct {
    const char* name;
    K kind;
    double column;
    std::vector<BarItem> items;
    std::pair<double, double> range;
    std::vector<BarItem> expected;
  } cases[] = {
      {"same side", K::paste, 0.52, mic, {0, 1}, {{K::mic, 0.5}, {K::paste, 0.6}}},
      {"opposite side", K::paste, 0.52, mic, {0, 0.55}, {{K::mic, 0.5}, {K::paste, 0.4}}},
      {"no room", K::paste, 0.52, mic, {0.45, 0.55}, mic},
      {"far enough", K::paste, 3, mic, {0, 1}, {{K::mic, 0.5}, {K::paste, 3}}},
      {"empty list", K::mic, 0.7, {}, {0, 1}, {{K::mic, 0.7}}},
      {"moves in place",
       K::mic,
       2,
       {{K::mic, 0.5}, {K::paste, 1}},
       {0, 3},
       {{K::mic, 2}, {K::paste, 1}}},
      {"not a number", K::paste, std::nan(""), mic, {0, 1}, mic},
      {"infinite", K::paste, INFINITY, mic, {0, 1}, mic},
  };
  // The "far enough" case expects column 3 although its range ends at 1, since the range limits
  // only a button that has to move aside.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto placed = BarPlacement::place(c.kind, c.column, c.items, c.range, 0.1);
    ASSERT_EQ(placed.size(), c.expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i].kind, c.expected[i].kind);
      // Columns such as 0.5 + 0.1 carry rounding error, so they are compared with a tolerance.
      EXPECT_NEAR(placed[i].column, c.expected[i].column, 1e-12);
    }
  }
}

} // namespace
} // namespace tessel
