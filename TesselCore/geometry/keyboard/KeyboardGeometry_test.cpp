/*
 * Feeds KeyboardGeometry inputs whose frames can be worked out by hand and compares the results.
 * Cases start from a closed phone or an open foldable, change an area, inset or setting, and call
 * compute, which yields the frames, or one of the static helpers behind it. Widths follow from the
 * area minus edges and gaps, heights from the area minus margin, safe bottom and aux bar. Later
 * cases build on these numbers: the spare column decides the side content, and the bar column
 * width converts between stored columns and points.
 */
#include "TesselCore/geometry/keyboard/KeyboardGeometry.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "TesselCore/geometry/GeometryPrinters_test.h"
#include "TesselCore/geometry/PhysicalScale.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

constexpr double nearly = 0.005; // the Part's figures are given to two places

// The default settings, a safe-area bottom of 34 and no side insets, on a closed phone in
// portrait: the input that every case below changes.
GeometryInput closedPhone(Size area) {
  // The profile stays 402 by 874 whatever area a case passes, so a changed area alone moves the
  // frames, and calibration lookups by profile key find the same entry. Both posture flags,
  // unfolded and landscape, start false.
  return {area,  {0, 0, 34, 0},   DisplayProfile({402, 874}, 3), DeviceKind::standard, false,
          false, TesselSettings{}};
}

// Starts from closedPhone, so landscape stays false and the settings stay at their defaults. Two
// hands depends on the unfolded flag set here; the safe bottom is a parameter because it shifts
// every vertical position.
GeometryInput openFoldable(Size area, double safeBottom) {
  GeometryInput input = closedPhone(area);
  input.safeArea.bottom = safeBottom;
  input.profile = DisplayProfile({951, 669}, 3);
  input.deviceKind = DeviceKind::duo;
  input.unfolded = true;
  return input;
}

// Compares the stored size rather than a standardised width, so a rectangle with a negative width
// cannot pass for its positive mirror image.
void expectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, nearly);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, nearly);
  EXPECT_NEAR(actual.size.width, expected.size.width, nearly);
  EXPECT_NEAR(actual.size.height, expected.size.height, nearly);
}

TEST(KeyboardGeometry, ClosedPhoneWithRoomForEverything) {
  const KeyboardFrames frames = KeyboardGeometry::compute(closedPhone({402, 300}));
  // These sizes give the panel: two side keys, three centre keys and four gaps make 2*56 + 3*72 +
  // 4*6 = 352 points across, and four rows with three gaps make 4*49 + 3*6 = 214 points down.
  EXPECT_EQ(frames.metrics, (KeyMetrics{56, 72, 49, 6}));
  EXPECT_EQ(frames.fit, (HeightFit{{56, 72, 49, 6}, 44, false, false}));
  EXPECT_TRUE(frames.placement.adjustments.empty());
  EXPECT_TRUE(frames.placement.fits());
  // Aux bar 44, panel 214, bottom margin 4 and safe bottom 34 add up to 296, which leaves 4 of the
  // 300 points free above the bar.
  EXPECT_EQ(frames.placement.requiredHeight, 296);
  EXPECT_EQ(frames.k, 1);
  EXPECT_FALSE(frames.fullWidth);
  EXPECT_FALSE(frames.twoHands);
  // The right margin is 6, not 4: the edge rule raises it to the gap.
  EXPECT_EQ(frames.panelFrame, (Rect{{44, 48}, {352, 214}}));
  // The panel's bottom edge is at 300 - 34 - 4 = 262 and its top at 48, so the bar starts at 48 -
  // 44 = 4. The cover below spans both, 44 + 214 = 258 high.
  EXPECT_EQ(frames.auxFrame, (Rect{{44, 4}, {352, 44}}));
  EXPECT_EQ(frames.leftFrame, (Rect{{6, 48}, {352, 214}}));
  // The pair holds the panel position at the right edge first, 402 - 6 - 352 = 44, then the one at
  // the left edge. The order stays the same when the panel changes sides.
  EXPECT_EQ(frames.sideXs, (KeyboardFrames::SideXs{44, 6}));
  EXPECT_EQ(frames.auxLeadX, 0);
  // One bar column is a centre key plus a gap, 72 + 6.
  EXPECT_EQ(frames.barColumnWidth, 78);
  // Measured from the bar's left edge: 56 + 6 + 36 = 98 is the middle of the first centre key, and
  // two columns of 78 further lies the third.
  EXPECT_EQ(frames.micCenterX, 254);
  EXPECT_EQ(frames.pasteCenterX, std::nullopt);
  EXPECT_EQ(frames.auxExtraRight, 0);
  EXPECT_FALSE(frames.sideInfo);
  // The spare column keeps a gap of 6 on both sides, so its width is 44 - 12 = 32.
  EXPECT_EQ(frames.spareFrame, (Rect{{6, 48}, {32, 214}}));
  EXPECT_TRUE(frames.showsSpareEmoji); // the default side content; exactly 32 wide
  EXPECT_EQ(frames.sideContent, std::nullopt);
  EXPECT_EQ(frames.sideContentFrame, frames.spareFrame);
  EXPECT_EQ(frames.swapColumn, std::nullopt);
  EXPECT_EQ(frames.cover, (Rect{{44, 4}, {352, 258}}));
  EXPECT_TRUE(barShowsMic(frames, TesselSettings{}));
  EXPECT_TRUE(barShowsPaste(frames, TesselSettings{}));
}

TEST(KeyboardGeometry, NarrowAreaRefitsTheWidthsAndLeavesNoSpareColumn) {
  const KeyboardFrames frames = KeyboardGeometry::compute(closedPhone({340, 300}));
  // Only the keys shrink, not the gaps: 340 - 6 leaves 334 for the panel, and (334 - 24) / 328 =
  // 0.945 scales 56 to 52.93 and 72 to 68.05.
  EXPECT_NEAR(frames.metrics.sideKeyWidth, 52.93, nearly);
  EXPECT_NEAR(frames.metrics.centerKeyWidth, 68.05, nearly);
  expectNear(frames.panelFrame, {{0, 48}, {334, 214}});
  // The panel now starts at 0, so the same subtraction of two gaps gives 0 - 12. The negative
  // width is kept as the sign that there is no column.
  EXPECT_NEAR(frames.spareFrame.size.width, -12, 1e-9);
  EXPECT_FALSE(frames.showsSpareEmoji);
  EXPECT_EQ(frames.sideContent, std::nullopt);
}

TEST(KeyboardGeometry, FullWidthFillsTheAreaBetweenTwoEdges) {
  GeometryInput input = closedPhone({402, 300});
  input.settings.fullWidthClosed = true;
  const KeyboardFrames frames = KeyboardGeometry::compute(input);
  EXPECT_TRUE(frames.fullWidth);
  // The same refit can also enlarge: 402 minus two edges of 6 is 390, and (390 - 24) / 328 = 1.116
  // takes 56 to 62.49 and 72 to 80.34.
  EXPECT_NEAR(frames.metrics.sideKeyWidth, 62.49, nearly);
  EXPECT_NEAR(frames.metrics.centerKeyWidth, 80.34, nearly);
  expectNear(frames.panelFrame, {{6, 48}, {390, 214}});
  EXPECT_EQ(KeyboardGeometry::placementInput(input).rightMargin, 6);
  // The open posture's switch does not apply to the closed phone.
  input.settings.fullWidthClosed.reset();
  input.settings.fullWidthOpen = true;
  EXPECT_FALSE(KeyboardGeometry::fullWidthActive(input));
}

TEST(KeyboardGeometry, TwoHandsOnTheOpenFoldable) {
  GeometryInput input = openFoldable({740, 300}, 20);
  input.settings.twoHands = true;
  const KeyboardFrames frames = KeyboardGeometry::compute(input);
  EXPECT_TRUE(frames.twoHands);
  // The panel sits at 740 - 6 - 352 = 382 and its top at 300 - 20 - 4 - 214 = 62. The mirrored
  // half starts at the left edge of 6.
  EXPECT_EQ(frames.panelFrame, (Rect{{382, 62}, {352, 214}}));
  EXPECT_EQ(frames.leftFrame, (Rect{{6, 62}, {352, 214}}));
  // The bar spans both halves, from 6 to 734, hence 728 wide.
  EXPECT_EQ(frames.auxFrame, (Rect{{6, 18}, {728, 44}}));
  EXPECT_EQ(frames.auxLeadX, 0);
  // Bar positions count from the bar's left edge, which is now 376 points left of the panel, so
  // the microphone moves from 254 to 254 + 376 = 630 and stays over the same key.
  EXPECT_EQ(frames.micCenterX, 630);
  EXPECT_EQ(frames.sideContent, LeftSide::keys);
  EXPECT_EQ(frames.sideContentFrame, frames.leftFrame);
  EXPECT_FALSE(frames.showsSpareEmoji);
  EXPECT_EQ(frames.cover, (Rect{{382, 18}, {352, 258}})); // the placement's own aux bar
  EXPECT_EQ(frames.auxExtraRight, 0);

  // With emoji on the other half the bar leads by the distance to the panel.
  input.settings.setTwoHandsLeftSide(LeftSide::emoji);
  const KeyboardFrames emoji = KeyboardGeometry::compute(input);
  EXPECT_EQ(emoji.sideContent, LeftSide::emoji);
  // The lead is 382 - 6 = 376, the distance between the bar's left edge and the panel's. It was 0
  // while the left half held keys.
  EXPECT_EQ(emoji.auxLeadX, 376);

  // The two-hands side puts the panel left and the mirror right.
  input.settings.twoHandsSide = PanelSide::left;
  const KeyboardFrames leftHand = KeyboardGeometry::compute(input);
  EXPECT_EQ(leftHand.panelFrame.minX(), 6);
  EXPECT_EQ(leftHand.leftFrame.minX(), 382);
  // Panel and mirror have traded places, yet the pair still lists the right position first.
  EXPECT_EQ(leftHand.sideXs, (KeyboardFrames::SideXs{382, 6}));
  EXPECT_EQ(leftHand.auxFrame, (Rect{{6, 18}, {728, 44}}));
}

TEST(KeyboardGeometry, TwoHandsNeedsTheSwitchTheOpenPhoneAndNoPortraitFullWidth) {
  // The optional switches distinguish absent from false, and both leave two hands off. Full width
  // cancels two hands in portrait but not in landscape, where full width itself is inactive.
  const struct {
    const char* name;
    std::optional<bool> twoHands;
    bool unfolded;
    bool landscape;
    std::optional<bool> fullWidthOpen;
    bool expected;
  } cases[] = {
      {"open, portrait", true, true, false, std::nullopt, true},
      {"open, portrait, full width", true, true, false, true, false},
      {"open, landscape, full width", true, true, true, true, true},
      {"closed", true, false, true, std::nullopt, false},
      {"switch off", false, true, true, std::nullopt, false},
      {"switch absent", std::nullopt, true, true, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GeometryInput input = openFoldable({740, 300}, 20);
    input.settings.twoHands = c.twoHands;
    input.unfolded = c.unfolded;
    input.landscape = c.landscape;
    input.settings.fullWidthOpen = c.fullWidthOpen;
    EXPECT_EQ(KeyboardGeometry::twoHands(input), c.expected);
    // The helper and the computed frames must agree, since callers may ask either one.
    EXPECT_EQ(KeyboardGeometry::compute(input).twoHands, c.expected);
  }
  // Full width never applies in landscape.
  GeometryInput landscape = openFoldable({740, 300}, 20);
  landscape.landscape = true;
  landscape.settings.fullWidthOpen = true;
  EXPECT_FALSE(KeyboardGeometry::fullWidthActive(landscape));
}

TEST(KeyboardGeometry, LeftPanelLeavesTheBarRoomToTheRightAndTheSpareColumnThere) {
  GeometryInput input = closedPhone({600, 300});
  input.settings.panelSide = PanelSide::left;
  const KeyboardFrames frames = KeyboardGeometry::compute(input);
  EXPECT_EQ(frames.panelFrame, (Rect{{6, 48}, {352, 214}}));
  // The panel ends at 6 + 352 = 358, so 600 - 358 = 242 points remain to its right.
  EXPECT_EQ(frames.auxExtraRight, 242);
  // The column starts one gap after the panel, at 364, and stops 6 short of the edge: 600 - 6 -
  // 364 = 230.
  EXPECT_EQ(frames.spareFrame, (Rect{{364, 48}, {230, 214}}));
  EXPECT_EQ(frames.sideXs, (KeyboardFrames::SideXs{242, 6}));
  EXPECT_TRUE(frames.showsSpareEmoji);
}

TEST(KeyboardGeometry, StoredBarItemsPlaceTheButtons) {
  // A stored column is a multiple of the 78-point column width, measured to the button's centre:
  // 1.5 gives 117, 4 gives 312 and 0.5 gives 39. An empty list differs from an absent one: it
  // removes the microphone, while an absent list puts it at its default place.
  const struct {
    const char* name;
    std::vector<BarItem> items;
    std::optional<double> mic;
    std::optional<double> paste;
  } cases[] = {
      {"empty list", {}, std::nullopt, std::nullopt},
      {"both", {{BarItem::Kind::paste, 4}, {BarItem::Kind::mic, 1.5}}, 117, 312},
      {"the first of each kind",
       {{BarItem::Kind::mic, 0.5}, {BarItem::Kind::mic, 3}},
       39,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GeometryInput input = closedPhone({402, 300});
    input.settings.barItems = c.items;
    const KeyboardFrames frames = KeyboardGeometry::compute(input);
    EXPECT_EQ(frames.micCenterX, c.mic);
    EXPECT_EQ(frames.pasteCenterX, c.paste);
  }
}

TEST(KeyboardGeometry, CalibrationScalesMetricsAndMarginsButNotTheAuxBar) {
  GeometryInput input = closedPhone({402, 300});
  // The entry is stored under the profile's own key, so it applies to this display. Twice the
  // reference density gives the factor k = 2.
  input.settings.pointsPerMM[input.profile.key()] = 2 * PhysicalScale::referencePointsPerMM;
  // The area is enlarged so that the doubled panel, 704 points wide, still fits and the expected
  // sizes show scaling alone, with no refit mixed in.
  input.area = {1000, 600};
  EXPECT_EQ(KeyboardGeometry::layoutMetrics(input), (KeyMetrics{112, 144, 98, 12}));
  input.landscape = true;
  // Landscape reads its own metrics, whose keys are lower: 92 here against 98 in portrait, both
  // after doubling.
  EXPECT_EQ(KeyboardGeometry::layoutMetrics(input), (KeyMetrics{112, 144, 92, 12}));
  const PlacementInput placement = KeyboardGeometry::placementInput(input);
  // The margin of 4 doubles to 8. In landscape it is not raised to the gap of 12, unlike in the
  // portrait check at the end.
  EXPECT_EQ(placement.rightMargin, 8);
  EXPECT_EQ(placement.bottomMargin, 8);
  EXPECT_EQ(placement.auxHeight, 44);
  EXPECT_EQ(placement.bottomEdgeGap, KeyboardGeometry::bottomEdgeGap);
  const KeyboardFrames frames = KeyboardGeometry::compute(input);
  EXPECT_EQ(frames.k, 2);
  EXPECT_EQ(frames.auxFrame.height(), 44);
  // In portrait the doubled gap is the edge, and a larger margin than the scaled one.
  input.landscape = false;
  EXPECT_EQ(KeyboardGeometry::placementInput(input).rightMargin, 12);
}

TEST(KeyboardGeometry, HeightFitShrinksTheKeysAndKeepsTheWantedHeight) {
  const KeyboardFrames frames = KeyboardGeometry::compute(closedPhone({402, 240}));
  // Without the safe bottom 232 points are left over the edge gap of 8.
  EXPECT_EQ(frames.fit.ignoresSafeBottom, true);
  // The bar gives way first, from 44 to 36, and the keys take what is left: 232 - 36 = 196, less
  // three gaps of 6, over four rows is 44.5.
  EXPECT_EQ(frames.fit.auxHeight, 36);
  EXPECT_EQ(frames.metrics.keyHeight, 44.5);
  // The required height still describes the unshrunk keyboard, 296 points against an area of 240,
  // so it must not be read as the height in use.
  EXPECT_EQ(frames.placement.requiredHeight, 44 + 214 + 4 + 34);
  // Top 36 plus height 196 ends at 232, the edge gap of 8 above the area's bottom.
  EXPECT_EQ(frames.panelFrame, (Rect{{44, 36}, {352, 196}}));
  EXPECT_EQ(frames.auxFrame, (Rect{{44, 0}, {352, 36}}));
  EXPECT_TRUE(frames.placement.fits());
}

TEST(KeyboardGeometry, SideContentFollowsTheSpareColumnsWidth) {
  const auto compute = [](Size area, const std::function<void(GeometryInput&)>& change) {
    GeometryInput input = closedPhone(area);
    change(input);
    return KeyboardGeometry::compute(input);
  };
  const auto content = [](LeftSide value) {
    return [value](GeometryInput& input) { input.settings.setKeySideContent(value); };
  };
  // Spare width W = panel x - 12, the panel on the right 6 from the edge: 402 → 32, 450 → 80.
  const struct {
    const char* name;
    Size area;
    std::function<void(GeometryInput&)> change;
    bool showsSpareEmoji;
    std::optional<LeftSide> sideContent;
  } cases[] = {
      {"emoji from 32", {401.9, 300}, content(LeftSide::emoji), false, std::nullopt},
      {"buttons from 44", {413.9, 300}, content(LeftSide::buttons), false, std::nullopt},
      {"buttons at 44", {414, 300}, content(LeftSide::buttons), false, LeftSide::buttons},
      {"clips below 100", {469.9, 300}, content(LeftSide::clips), false, std::nullopt},
      {"clips at 100", {470, 300}, content(LeftSide::clips), false, LeftSide::clips},
      {"none shows nothing", {600, 300}, content(LeftSide::none), false, std::nullopt},
      {"keys are stored as none", {600, 300}, content(LeftSide::keys), false, std::nullopt},
      // The key-metrics information takes the column: asked for, with 140 points of room ...
      {"information beside the keys",
       {600, 300},
       [](GeometryInput& input) { input.settings.showMetrics = true; },
       false,
       std::nullopt},
      {"information without the room",
       {480, 300},
       [](GeometryInput& input) { input.settings.showMetrics = true; },
       true,
       std::nullopt},
      // ... or, when the keyboard does not fit and its bar reaches above the area, with 60.
      {"information under a raised bar", {480, 150}, content(LeftSide::emoji), false, std::nullopt},
      {"raised bar without the room", {429.9, 150}, content(LeftSide::emoji), true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyboardFrames frames = compute(c.area, c.change);
    EXPECT_EQ(frames.showsSpareEmoji, c.showsSpareEmoji);
    EXPECT_EQ(frames.sideContent, c.sideContent);
  }
  // At 480 the spare width is 110, above the 60 that a raised bar asks for, so the information
  // takes the column. At 429.9 it is 59.9 and the emoji stay.
  const KeyboardFrames raised = compute({480, 150}, content(LeftSide::emoji));
  EXPECT_FALSE(raised.placement.fits());
  EXPECT_LT(raised.placement.auxFrame.minY(), 0);
  EXPECT_TRUE(raised.sideInfo);
}

TEST(KeyboardGeometry, NegativeSpareWidthShowsNothing) {
  // The spare column reads the raw safe area even when keys may use it: here it is 68 points
  // narrower than nothing, which its rectangle's standardised width would read as 68 wide.
  for (const LeftSide content : {LeftSide::emoji, LeftSide::buttons, LeftSide::clips}) {
    SCOPED_TRACE(std::string(toRaw(content)));
    GeometryInput input = closedPhone({402, 300});
    input.safeArea.left = 100;
    input.settings.respectSafeArea = false;
    input.settings.setKeySideContent(content);
    const KeyboardFrames frames = KeyboardGeometry::compute(input);
    // The panel stays at x 44 because the inset is ignored for keys, but the column still starts
    // after it: 44 - 6 - 100 - 6 = -68.
    EXPECT_EQ(frames.spareFrame.size.width, -68);
    EXPECT_FALSE(frames.showsSpareEmoji);
    EXPECT_EQ(frames.sideContent, std::nullopt);
  }
}

TEST(KeyboardGeometry, SideButtonsTakeTheBarsButtons) {
  // The spare width is 500 - 370 = 130, well over the 44 that side buttons need.
  GeometryInput input = closedPhone({500, 300});
  input.settings.setKeySideContent(LeftSide::buttons);
  const KeyboardFrames frames = KeyboardGeometry::compute(input);
  ASSERT_TRUE(frames.sideButtons());
  EXPECT_FALSE(barShowsMic(frames, input.settings));
  EXPECT_FALSE(barShowsPaste(frames, input.settings));

  // Without side buttons the settings' own switches decide, and each button follows its own:
  // turning the microphone back on is enough while paste stays off.
  const KeyboardFrames plain = KeyboardGeometry::compute(closedPhone({500, 300}));
  TesselSettings settings;
  settings.mic = false;
  settings.showPaste = false;
  EXPECT_FALSE(barShowsMic(plain, settings));
  EXPECT_FALSE(barShowsPaste(plain, settings));
  settings.mic = true;
  EXPECT_TRUE(barShowsMic(plain, settings));
}

TEST(KeyboardGeometry, StoredColumnsComeBackFromTheirBarPositions) {
  GeometryInput input = openFoldable({740, 300}, 20);
  input.settings.twoHands = true;
  input.settings.barItems =
      std::vector<BarItem>{{BarItem::Kind::mic, 2.35}, {BarItem::Kind::paste, 4.1}};
  const KeyboardFrames frames = KeyboardGeometry::compute(input);
  ASSERT_TRUE(frames.micCenterX && frames.pasteCenterX);
  // barColumn must undo the placement even in two-hands mode, where bar positions include the 376
  // points to the panel. Otherwise a stored column would drift each time it was saved and read
  // back.
  EXPECT_NEAR(KeyboardGeometry::barColumn(*frames.micCenterX, frames), 2.35, 1e-9);
  EXPECT_NEAR(KeyboardGeometry::barColumn(*frames.pasteCenterX, frames), 4.1, 1e-9);
  // Without stored items the microphone sits over the rightmost centre key of the top row.
  input.settings.barItems.reset();
  const KeyboardFrames plain = KeyboardGeometry::compute(input);
  EXPECT_NEAR(KeyboardGeometry::barColumnSnapped(
                  KeyboardGeometry::barColumn(*plain.micCenterX, plain), plain),
              KeyboardGeometry::barKeyColumnCenters(plain)[3], 1e-12);
}

TEST(KeyboardGeometry, CollapsedCentreKeysStillGiveStorableColumns) {
  // Full width over an area narrower than its two edges, and no gap: no column has width.
  GeometryInput input = closedPhone({5, 300});
  input.settings.fullWidthClosed = true;
  // With no gap the edge falls back to 3, so two edges need 6 of the 5 points. Centre keys and gap
  // are then both 0, and so is the column width.
  input.settings.metrics.gap = 0;
  input.settings.barItems = std::vector<BarItem>{{BarItem::Kind::paste, 2}};
  const KeyboardFrames frames = KeyboardGeometry::compute(input);
  EXPECT_EQ(frames.barColumnWidth, 0);
  ASSERT_TRUE(frames.pasteCenterX);
  EXPECT_TRUE(std::isfinite(*frames.pasteCenterX));
  // A button dragged in this bar stores a column that the settings record can still write.
  TesselSettings settings = input.settings;
  // Moving 10 points from the centre and dividing by a column width of 0 would give infinity,
  // which JSON cannot represent. The conversion has to answer 0 instead.
  settings.barItems = std::vector<BarItem>{
      {BarItem::Kind::paste, KeyboardGeometry::barColumn(*frames.pasteCenterX + 10, frames)},
      {BarItem::Kind::mic, KeyboardGeometry::barColumnSnapped(1.5, frames)}};
  EXPECT_EQ(settings.barItems->front().column, 0);
  EXPECT_TRUE(encodeJson(settings).has_value());
  EXPECT_EQ(KeyboardGeometry::barColumnRange(frames), (KeyboardGeometry::BarColumnRange{0, 0}));
}

TEST(KeyboardGeometry, EdgeRules) {
  // The edge is the larger of the gap and 3. A NaN gap must also end at 3, since comparisons with
  // NaN are false and it could otherwise spread into every frame.
  EXPECT_EQ(KeyboardGeometry::minimumEdge({56, 72, 49, 6}), 6);
  EXPECT_EQ(KeyboardGeometry::minimumEdge({56, 72, 49, 2}), 3);
  EXPECT_EQ(KeyboardGeometry::minimumEdge({56, 72, 49, std::nan("")}), 3);
  // This is wider than the 100 points from which clips are shown at all.
  EXPECT_EQ(KeyboardGeometry::comfortableSideWidth(LeftSide::clips), 150);
  EXPECT_EQ(KeyboardGeometry::comfortableSideWidth(LeftSide::emoji), 0);
}

} // namespace
} // namespace tessel
