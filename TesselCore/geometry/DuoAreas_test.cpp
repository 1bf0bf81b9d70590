/*
 * Checks the width, origin and area functions of DuoAreas with literal inputs, most of them placed
 * right at or just past a limit. No state is shared between the calls.
 */
#include "TesselCore/geometry/DuoAreas.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(DuoAreas, WidthsOriginAndAreas) {
  EXPECT_EQ(DuoAreas::keyboardWidth(1000, true), 850);
  EXPECT_EQ(DuoAreas::keyboardWidth(400, false), 386);
  EXPECT_TRUE(DuoAreas::isPlausibleWidth(280, 400));
  EXPECT_FALSE(DuoAreas::isPlausibleWidth(279.9, 400));
  EXPECT_TRUE(DuoAreas::isPlausibleWidth(400.5, 400));
  EXPECT_FALSE(DuoAreas::isPlausibleWidth(400.6, 400));
  // Centring gives (400 - 300) / 2 = 50. An origin of 120 would end at 420, past 400, so it is
  // centred too, while 100.5 ends at 400.5 and is kept.
  EXPECT_EQ(DuoAreas::originX(0, 300, 400), 50);
  EXPECT_EQ(DuoAreas::originX(120, 300, 400), 50);
  EXPECT_EQ(DuoAreas::originX(100.5, 300, 400), 100.5);
  EXPECT_EQ(DuoAreas::originX(std::nullopt, 300, 400), 50);
  EXPECT_EQ(DuoAreas::originX(std::nullopt, 500, 400), 0);
  EXPECT_EQ(DuoAreas::area(BuilderPosture::closed), (std::array<double, 6>{0, 262, 0, 0, 2, 0}));
  EXPECT_EQ(DuoAreas::area(BuilderPosture::openPortrait)[4], 18);
  EXPECT_EQ(DuoAreas::area(BuilderPosture::openLandscape)[1], 268);
}

} // namespace
} // namespace tessel
