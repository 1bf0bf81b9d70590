/*
 * Checks the blend of two keyboard layouts at the middle, just before it, at the ends and outside
 * them. The tests share two hand-made sets of frames whose numbers give round averages, so that
 * each expected value can be worked out by hand. Because interpolated takes its arguments by
 * reference to const, a test may change its own copies between calls.
 */
#include "TesselCore/geometry/KeyboardFrames.h"

#include <cmath>

#include <gtest/gtest.h>

#include "TesselCore/geometry/GeometryPrinters_test.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// Two sets of frames that differ in every blended and every copied field.
KeyboardFrames first() {
  // Only the fields set here differ from the defaults; pasteCenterX, sideContent and swapColumn
  // stay absent, which lets the tests see whether an absent value is kept or replaced.
  KeyboardFrames frames;
  frames.metrics = {56, 72, 49, 6};
  frames.fit.auxHeight = 44;
  frames.k = 1;
  frames.panelFrame = {{44, 48}, {352, 214}};
  frames.leftFrame = {{6, 48}, {352, 214}};
  frames.sideXs = {44, 6};
  frames.auxFrame = {{44, 4}, {352, 44}};
  frames.auxLeadX = 0;
  frames.micCenterX = 254;
  // One bar column is the centre key width plus the gap: 72 + 6 = 78 here, and 82 + 10 = 92 in
  // second().
  frames.barColumnWidth = 78;
  // The width of -12 stands for a panel that leaves no spare column, the case in which blending
  // has to keep the sign.
  frames.spareFrame = {{6, 48}, {-12, 214}};
  frames.showsSpareEmoji = true;
  frames.sideContentFrame = frames.spareFrame;
  // Reaches from the aux bar's top at 4 to the panel's bottom at 48 + 214 = 262, hence the height
  // of 258.
  frames.cover = {{44, 4}, {352, 258}};
  return frames;
}

KeyboardFrames second() {
  KeyboardFrames frames;
  frames.metrics = {66, 82, 39, 10};
  frames.fit.auxHeight = 36;
  frames.k = 2;
  frames.twoHands = true;
  frames.panelFrame = {{144, 148}, {452, 114}};
  frames.leftFrame = {{106, 148}, {452, 114}};
  frames.sideXs = {144, 106};
  frames.auxFrame = {{106, 104}, {652, 144}};
  frames.auxLeadX = 100;
  frames.micCenterX = 354;
  frames.pasteCenterX = 20;
  frames.barColumnWidth = 92;
  frames.auxExtraRight = 10;
  frames.sideInfo = true;
  frames.spareFrame = {{106, 148}, {32, 114}};
  frames.sideContent = LeftSide::keys;
  frames.sideContentFrame = frames.leftFrame;
  frames.swapColumn = KeyboardFrames::SwapColumn{3, 4};
  frames.cover = {{144, 104}, {452, 158}};
  return frames;
}

TEST(KeyboardFrames, InterpolatedBlendsPositionsAndSwitchesChoicesHalfWay) {
  const KeyboardFrames a = first();
  const KeyboardFrames b = second();
  const KeyboardFrames half = KeyboardFrames::interpolated(a, b, 0.5);
  EXPECT_EQ(half.metrics, (KeyMetrics{61, 77, 44, 8}));
  EXPECT_EQ(half.panelFrame, (Rect{{94, 98}, {402, 164}}));
  EXPECT_EQ(half.leftFrame, (Rect{{56, 98}, {402, 164}}));
  EXPECT_EQ(half.auxFrame, (Rect{{75, 54}, {502, 94}}));
  // The width is (-12 + 32) / 2 = 10: the negative width counts in full and is not raised to 0
  // first.
  EXPECT_EQ(half.spareFrame, (Rect{{56, 98}, {10, 164}}));
  // Blends a's spare column with b's mirrored panel, as each side stored them, so the width is
  // (-12 + 452) / 2 = 220.
  EXPECT_EQ(half.sideContentFrame, (Rect{{56, 98}, {220, 164}}));
  EXPECT_EQ(half.cover, (Rect{{94, 54}, {402, 208}}));
  EXPECT_EQ(half.auxLeadX, 50);
  EXPECT_EQ(half.barColumnWidth, 85);
  EXPECT_EQ(half.auxExtraRight, 5);
  EXPECT_EQ(half.micCenterX, 304);
  // From 0.5 on the choices are b's.
  EXPECT_EQ(half.fit, b.fit);
  // The scale factor is switched, not blended; an average would give 1.5.
  EXPECT_EQ(half.k, 2);
  EXPECT_TRUE(half.twoHands);
  EXPECT_EQ(half.sideXs, b.sideXs);
  EXPECT_TRUE(half.sideInfo);
  EXPECT_FALSE(half.showsSpareEmoji);
  EXPECT_EQ(half.sideContent, LeftSide::keys);
  EXPECT_EQ(half.swapColumn, b.swapColumn);
  EXPECT_EQ(half.pasteCenterX, 20); // only b has one

  const KeyboardFrames before = KeyboardFrames::interpolated(a, b, 0.49);
  EXPECT_EQ(before.k, 1);
  EXPECT_FALSE(before.twoHands);
  EXPECT_TRUE(before.showsSpareEmoji);
  EXPECT_EQ(before.sideContent, std::nullopt);
  EXPECT_EQ(before.pasteCenterX, std::nullopt);
  // 44 + 100 × 0.49 = 93, compared with a tolerance because 0.49 has no exact binary form.
  EXPECT_NEAR(before.panelFrame.origin.x, 93, 1e-9);
  // The spare column, narrower than nothing in a, stays so while a's width weighs more.
  EXPECT_LT(KeyboardFrames::interpolated(a, b, 0.1).spareFrame.size.width, 0);
}

// Compares whole records, so a single field blended by mistake at an end would show; not-a-number
// counts as the a side.
TEST(KeyboardFrames, InterpolatedAtTheEndsAndOutsideThem) {
  const KeyboardFrames a = first();
  const KeyboardFrames b = second();
  const struct {
    double t;
    bool isA;
  } cases[] = {{0, true}, {-0.3, true}, {std::nan(""), true}, {1, false}, {1.2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(KeyboardFrames::interpolated(a, b, c.t), c.isA ? a : b);
  }
  EXPECT_EQ(KeyboardFrames::interpolated(a, a, 0.5), a);
}

// With a centre on one side only there is nothing to blend: 254 stays 254 at 0.3, with no drift
// towards the other side, and disappears at 0.7.
TEST(KeyboardFrames, ButtonCentreOfOneSideOnlyFollowsTheCopy) {
  KeyboardFrames a = first();
  KeyboardFrames b = second();
  b.micCenterX.reset();
  EXPECT_EQ(KeyboardFrames::interpolated(a, b, 0.3).micCenterX, 254);
  EXPECT_EQ(KeyboardFrames::interpolated(a, b, 0.7).micCenterX, std::nullopt);
  // The same with the sides exchanged: the centre is absent until b's half begins, then appears at
  // its full value.
  a.micCenterX.reset();
  b.micCenterX = 100;
  EXPECT_EQ(KeyboardFrames::interpolated(a, b, 0.3).micCenterX, std::nullopt);
  EXPECT_EQ(KeyboardFrames::interpolated(a, b, 0.7).micCenterX, 100);
}

} // namespace
} // namespace tessel
