/*
 * Checks button frames against tables worked out by hand, then which side a dropped part goes to.
 * Frames are compared exactly, which works because the expected numbers are whole. The named cases
 * are traced, so a failure tells which row broke.
 */
#include "TesselCore/geometry/AuxBarGeometry.h"

#include <cmath>

#include <gtest/gtest.h>

#include "TesselCore/geometry/GeometryPrinters_test.h"
#include "TesselCore/geometry/PartDrop.h"

namespace tessel {
namespace {

using AuxBarGeometry::Buttons;

// Every case uses a key gap of 6. At 44 high the pad is 4 and the bottom inset 6, the height is
// capped at 28, the gap is 17.3 rounded to 17, and the top is 44 − 6 − 28 = 10. At 20 high the pad
// is 1, which leaves a height of 13.
TEST(AuxBarGeometry, ButtonsSitOnTheKeyGapAndKeepTheirShape) {
  const struct {
    const char* name;
    Size size;
    double sideKeyWidth;
    // The centre, not the left edge: 50 is raised to 17 + 56 + 28 = 101, which puts the left edge
    // at 73.
    std::optional<double> pasteCenterX;
    Buttons expected;
  } cases[] = {
      {"standard bar",
       {352, 44},
       56,
       std::nullopt,
       {4, 10, 56, 28, 17, {{296, 10}, {56, 28}}, {{0, 10}, {56, 28}}}},
      {"paste clamped right of the emoji button",
       {352, 44},
       56,
       50,
       {4, 10, 56, 28, 17, {{73, 10}, {56, 28}}, {{0, 10}, {56, 28}}}},
      {"paste clamped inside the bar",
       {352, 44},
       56,
       400,
       {4, 10, 56, 28, 17, {{296, 10}, {56, 28}}, {{0, 10}, {56, 28}}}},
      {"paste where asked",
       {352, 44},
       56,
       200,
       {4, 10, 56, 28, 17, {{172, 10}, {56, 28}}, {{0, 10}, {56, 28}}}},
      {"30 high",
       {352, 30},
       56,
       std::nullopt,
       {4, 4, 56, 20, 12, {{296, 4}, {56, 20}}, {{0, 4}, {56, 20}}}},
      {"20 high",
       {352, 20},
       56,
       std::nullopt,
       {1, 1, 56, 13, 8, {{296, 1}, {56, 13}}, {{0, 1}, {56, 13}}}},
      {"narrow side keys",
       {352, 44},
       30,
       std::nullopt,
       {4, 10, 40, 28, 17, {{312, 10}, {40, 28}}, {{0, 10}, {40, 28}}}},
      {"side key width not a number",
       {352, 44},
       std::nan(""),
       std::nullopt,
       {4, 10, 40, 28, 17, {{312, 10}, {40, 28}}, {{0, 10}, {40, 28}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Buttons buttons = AuxBarGeometry::buttons(c.size, 6, c.sideKeyWidth, c.pasteCenterX);
    EXPECT_EQ(buttons, c.expected);
  }
  // A bar height that is not a number leaves no pad rather than a pad that is not a number.
  EXPECT_EQ(AuxBarGeometry::buttons({352, std::nan("")}, 6, 56, std::nullopt).pad, 0);
}

TEST(AuxBarGeometry, MicrophoneBesidePasteOrAtItsCentre) {
  // The paste button starts at 296 and the emoji button ends at 56, with a gap of 17. The
  // microphone beside paste therefore starts at 296 − 17 − 56 = 223.
  const Buttons buttons = AuxBarGeometry::buttons({352, 44}, 6, 56, std::nullopt);
  const struct {
    const char* name;
    std::optional<double> center;
    bool pasteHidden;
    bool emojiShown;
    // Without it the centre has no right limit, so 400 gives a left edge of 372, beyond the 352 of
    // the bar.
    std::optional<double> barWidth;
    double x;
  } cases[] = {
      {"left of the paste button", std::nullopt, false, true, std::nullopt, 223},
      {"in the hidden paste button's place", std::nullopt, true, true, std::nullopt, 296},
      {"centred", 254, false, true, 352, 226},
      {"kept clear of the emoji button", 10, false, true, 352, 73},
      {"kept inside the bar", 400, false, true, 352, 296},
      {"without a bar width", 400, false, true, std::nullopt, 372},
      {"without the emoji button only inside the bar", 10, false, false, 352, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AuxBarGeometry::mic(buttons, c.center, c.pasteHidden, c.emojiShown, c.barWidth),
              (Rect{{c.x, 10}, {56, 28}}));
  }
}

// The area's own middle is 201. Steps of 0.1 around 220 and 180 show that the keys' middle is the
// dividing line, and that a drop exactly on it goes to the side with more room.
TEST(PartDrop, MiddleOfTheKeysCountsTowardsTheFartherSide) {
  const Rect rightHalf{{44, 0}, {352, 214}}; // middle 220 in an area 402 wide
  const Rect leftHalf{{4, 0}, {352, 214}};   // middle 180
  EXPECT_TRUE(PartDrop::partOnLeft(220, rightHalf, 402));
  EXPECT_FALSE(PartDrop::partOnLeft(220.1, rightHalf, 402));
  EXPECT_FALSE(PartDrop::partOnLeft(180, leftHalf, 402));
  EXPECT_TRUE(PartDrop::partOnLeft(179.9, leftHalf, 402));
}

} // namespace
} // namespace tessel
