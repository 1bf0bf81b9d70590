/*
 * Checks the key widths computed for a screen and the split of a key row between two hands. The
 * metrics cases share one formula and vary one input at a time; height and gap must stay fixed in
 * all of them, even when the keys shrink to nothing.
 */
#include "TesselCore/geometry/StandardLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/geometry/QwertySplit.h"

namespace tessel {
namespace {

TEST(StandardLayout, FillsTheWidthBesideTheEmojiColumn) {
  const struct {
    const char* name;
    double screenWidth, safeLeft, safeRight, k, rightMargin;
    double center, side;
  } cases[] = {
      {"402 at 1", 402, 0, 0, 1, 4, 318.0 * 9 / 41, 318.0 * 9 / 41 * 7 / 9},
      {"402 at 1.2", 402, 0, 0, 1.2, 4, 57.1463, 44.4472},
      {"insets", 442, 20, 20, 1, 4, 318.0 * 9 / 41, 318.0 * 9 / 41 * 7 / 9},
      {"too narrow", 60, 0, 0, 1, 4, 0, 0},
      {"k of 0 as 0.01", 402, 0, 0, 0, 4, (34600.0 - 4 - 24) / 4.555555555555555,
       (34600.0 - 4 - 24) / 4.555555555555555 * 7 / 9},
      {"not a number", NAN, 0, 0, 1, 4, 0, 0},
  };
  // At scale 1.2 the 346 left beside the column becomes 288.33, and 260.33 after margin and gaps,
  // hence 57.146. Insets of 20 on a 442 screen match the plain 402 case. A width of 60 leaves -24,
  // which is clamped to 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyMetrics m =
        StandardLayout::metrics(c.screenWidth, c.safeLeft, c.safeRight, c.k, c.rightMargin);
    EXPECT_NEAR(m.centerKeyWidth, c.center, 1e-3);
    EXPECT_NEAR(m.sideKeyWidth, c.side, 1e-3);
    EXPECT_EQ(m.keyHeight, 49);
    EXPECT_EQ(m.gap, 6);
  }
  const KeyMetrics m = StandardLayout::metrics(402, 0, 0, 1, 4);
  // Adds the panel up again from its parts: two side keys, three centre keys and four gaps must
  // fill 342.
  EXPECT_NEAR(2 * m.sideKeyWidth + 3 * m.centerKeyWidth + 4 * m.gap, 342, 1e-9);
  EXPECT_NEAR(m.centerKeyWidth, 69.80, 0.005);
  EXPECT_NEAR(m.sideKeyWidth, 54.29, 0.005);
}

TEST(QwertySplit, TheLeftHalfTakesTheMiddleKey) {
  const struct {
    std::string row;
    std::string left, right;
  } cases[] = {{"qwertyuiop", "qwert", "yuiop"},
               {"asdfghjkl", "asdfg", "hjkl"},
               {"z", "z", ""},
               {"", "", ""}};
  // Nine keys split as (9 + 1) / 2 = 5 and 4; a single key goes left, and an empty row gives two
  // empty halves.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const auto halves = QwertySplit::halves(std::vector<char>(c.row.begin(), c.row.end()));
    EXPECT_EQ(std::string(halves.left.begin(), halves.left.end()), c.left);
    EXPECT_EQ(std::string(halves.right.begin(), halves.right.end()), c.right);
  }
}

} // namespace
} // namespace tessel
