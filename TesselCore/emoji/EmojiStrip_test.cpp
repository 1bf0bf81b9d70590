#include "TesselCore/emoji/EmojiStrip.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessel {
namespace {

TEST(EmojiStrip, GridForStripSizes) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double width;
    double height;
    EmojiStrip::Grid grid;
  } cases[] = {
      {40, 120, {40, 1, 3}}, // a quarter of 120 is 30, below 36
      {40, 150, {37, 1, 4}}, // four taller cells instead of three
      {100, 300, {44, 2, 6}},
      {20, 300, {32, 1, 9}}, // narrower than a cell: still one column
      {44, 176, {44, 1, 4}}, // four rows already: no taller cells
      {30, 20, {32, 1, 0}},
      {40, 0, {0, 0, 0}},
      {0, 100, {0, 0, 0}},
      {-5, 100, {0, 0, 0}},
      {40, -1, {0, 0, 0}},
      {infinity, 100, {0, 0, 0}},
      {40, infinity, {0, 0, 0}},
      {notANumber, 100, {0, 0, 0}},
      {40, notANumber, {0, 0, 0}},
      // Finite but far beyond any screen: counts held to the 64-bit range.
      {1e300,
       1e300,
       {44, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EmojiStrip::grid(c.width, c.height), c.grid) << c.width << " × " << c.height;
  }
  EXPECT_EQ(EmojiStrip::count(100, 300), 12);
  EXPECT_EQ(EmojiStrip::count(40, 0), 0);
  EXPECT_EQ(EmojiStrip::count(1e300, 1e300), std::numeric_limits<std::int64_t>::max());
}

} // namespace
} // namespace tessel
