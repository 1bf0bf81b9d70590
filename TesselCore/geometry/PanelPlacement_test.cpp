#include "TesselCore/geometry/PanelPlacement.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "TesselCore/geometry/GeometryPrinters_test.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

using Adjustments = std::vector<PlacementAdjustment>;
constexpr PlacementAdjustment::SafeBottomIgnored safeBottomIgnored;
PlacementAdjustment rightMarginReduced(double to) {
  return {PlacementAdjustment::RightMarginReduced{to}};
}
PlacementAdjustment bottomMarginReduced(double to) {
  return {PlacementAdjustment::BottomMarginReduced{to}};
}
PlacementAdjustment auxReduced(double to) {
  return {PlacementAdjustment::AuxReduced{to}};
}

constexpr KeyMetrics standardMetrics{56, 72, 49, 6};

// The panel of the standard metrics with aux bar 44, margins 4, the safe area respected with a
// bottom inset of 34, on the right, no bottom edge gap.
PlacementInput input(Size area, PanelSide side = PanelSide::right) {
  return {area, {0, 0, 34, 0}, {352, 214}, 44, 4, 4, true, side};
}

TEST(PanelPlacement, PlacesPanelAndAuxBarReducingMarginsAuxAndSafeBottomInTurn) {
  const struct {
    const char* name;
    PlacementInput input;
    Rect panelFrame;
    Rect auxFrame;
    Adjustments adjustments;
    Size shortage;
  } cases[] = {
      {"room for everything",
       input({402, 300}),
       {{46, 48}, {352, 214}},
       {{46, 4}, {352, 44}},
       {},
       {0, 0}},
      {"low area",
       input({402, 250}),
       {{46, 36}, {352, 214}},
       {{46, 0}, {352, 36}}, // the aux bar grows back to 36 once the safe bottom is given up
       {bottomMarginReduced(0), auxReduced(24), {safeBottomIgnored}},
       {0, 0}},
      {"low area, panel on the left",
       input({402, 250}, PanelSide::left),
       {{4, 36}, {352, 214}},
       {{4, 0}, {352, 36}},
       {bottomMarginReduced(0), auxReduced(24), {safeBottomIgnored}},
       {0, 0}},
      {"low and narrow area",
       input({340, 250}),
       {{-12, 36}, {352, 214}},
       {{-12, 0}, {352, 36}},
       {rightMarginReduced(0), bottomMarginReduced(0), auxReduced(24), {safeBottomIgnored}},
       {12, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Placement placement = PanelPlacement::place(c.input);
    EXPECT_EQ(placement.panelFrame, c.panelFrame);
    EXPECT_EQ(placement.auxFrame, c.auxFrame);
    EXPECT_EQ(placement.adjustments, c.adjustments);
    EXPECT_EQ(placement.shortage, c.shortage);
    EXPECT_EQ(placement.fits(), c.shortage == Size{});
    EXPECT_EQ(placement.requiredHeight, 296); // the wanted values, whatever was reduced
  }
}

TEST(PanelPlacement, HeightWithinTheToleranceReducesOnlyTheBottomMargin) {
  const Placement placement = PanelPlacement::place(input({402, 295.7}));
  ASSERT_EQ(placement.adjustments.size(), 1u);
  const auto* step =
      std::get_if<PlacementAdjustment::BottomMarginReduced>(&placement.adjustments[0].value);
  ASSERT_NE(step, nullptr);
  EXPECT_NEAR(step->to, 3.7, 1e-9);
  EXPECT_TRUE(placement.fits());
  EXPECT_EQ(placement.auxFrame.height(), 44);

  const HeightFit fit = PanelPlacement::fitHeight(standardMetrics, input({402, 295.7}));
  EXPECT_EQ(fit, (HeightFit{standardMetrics, 44, false, false}));
}

TEST(PanelPlacement, AuxBarWantedBelowTheFloorIsNeverRaisedToIt) {
  // Without a safe bottom to give up nothing later lowers the bar again, so a raise would stay.
  PlacementInput low = input({402, 220});
  low.respectSafeArea = false;
  low.auxHeight = 20;
  const Placement placement = PanelPlacement::place(low);
  EXPECT_EQ(placement.adjustments, Adjustments{bottomMarginReduced(0)});
  EXPECT_EQ(placement.auxFrame, (Rect{{46, -14}, {352, 20}}));
  EXPECT_EQ(placement.panelFrame, (Rect{{46, 6}, {352, 214}}));

  // Above the floor it is still reduced, and only to the floor.
  low.auxHeight = 44;
  EXPECT_EQ(PanelPlacement::place(low).adjustments,
            (Adjustments{bottomMarginReduced(0), auxReduced(24)}));
}

TEST(PanelPlacement, BottomEdgeGapStaysFreeWhenTheSafeBottomIsGivenUp) {
  PlacementInput low = input({402, 250});
  low.bottomEdgeGap = 8;
  const Placement placement = PanelPlacement::place(low);
  EXPECT_EQ(placement.adjustments,
            (Adjustments{bottomMarginReduced(0), auxReduced(24), {safeBottomIgnored}}));
  EXPECT_EQ(placement.panelFrame, (Rect{{46, 28}, {352, 214}}));
  EXPECT_EQ(placement.auxFrame, (Rect{{46, 0}, {352, 28}})); // 250 - 8 - 214
  // Not respected, the safe area reserves nothing, the edge gap still does.
  low.respectSafeArea = false;
  EXPECT_EQ(PanelPlacement::requiredHeight(low), 44 + 214 + 4 + 8);
}

TEST(PanelPlacement, ShortageThatIsNotANumberDoesNotFit) {
  const Placement placement = PanelPlacement::place(input({std::nan(""), 300}));
  EXPECT_FALSE(placement.fits());
}

TEST(PanelPlacement, FitHeightShrinksTheAuxBarThenTheKeys) {
  const struct {
    double areaHeight;
    HeightFit expected;
  } cases[] = {
      {300, {standardMetrics, 44, false, false}},
      {250, {standardMetrics, 36, true, true}},
      {240, {{56, 72, 46.5, 6}, 36, true, true}},
      {150, {{56, 72, 34, 6}, 36, true, true}}, // the key height's floor; still too tall
      {0, {standardMetrics, 44, false, true}},  // nothing to fit into
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.areaHeight);
    EXPECT_EQ(PanelPlacement::fitHeight(standardMetrics, input({402, c.areaHeight})), c.expected);
  }
}

TEST(PanelPlacement, FitHeightNeverRaisesAKeyHeightBelowTheFloor) {
  const KeyMetrics low{56, 72, 30, 6}; // a calibrated screen can scale keys below 34
  EXPECT_EQ(PanelPlacement::fitHeight(low, input({402, 150})), (HeightFit{low, 36, true, true}));
  // With the aux bar already at its fitted height nothing became smaller at all.
  PlacementInput fitted = input({402, 150});
  fitted.auxHeight = 36;
  EXPECT_EQ(PanelPlacement::fitHeight(low, fitted), (HeightFit{low, 36, false, true}));
}

} // namespace
} // namespace tessel
