/*
 * Checks the keyboard builder's step logic as functions over a settings record. A choice passes
 * through choosing, which returns a changed record, and chosenSide reads it back from the layout
 * of the step's posture. Several tests therefore compare whole records, so that a stray write to
 * another field or posture shows up. The fits tests vary the screen, the device and a few settings
 * around the default panel of a phone. The last tests check the designs listed for the look step
 * against the catalogue, the draw styles and the palettes.
 */
#include "TesselCore/look/keyboard/BuilderFlow.h"

#include <gtest/gtest.h>

#include "TesselCore/look/DesignCatalog.h"
#include "TesselCore/look/DrawStyle.h"
#include "TesselCore/look/Palette.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

using BuilderFlow::choosing;
using BuilderFlow::chosenSide;
using BuilderFlow::fits;

// A phone screen in portrait points, where the default panel leaves a 32-point spare column.
constexpr Size phone{402, 874};

// The values next to the valid range, 4 and -1, must come back empty instead of being clamped to
// the nearest step.
TEST(BuilderStep, RawValuesAreZeroToThree) {
  const struct {
    std::int64_t raw;
    std::optional<BuilderStep> expected;
  } cases[] = {
      {0, BuilderStep::look},     {1, BuilderStep::closedSide},
      {2, BuilderStep::openSide}, {3, BuilderStep::openPortraitSide},
      {4, std::nullopt},          {-1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(fromRaw<BuilderStep>(c.raw), c.expected);
  }
}

TEST(BuilderFlow, StepsAndTheirPostures) {
  using enum BuilderStep;
  EXPECT_EQ(BuilderFlow::steps(ModelKind::duo),
            (std::vector{look, closedSide, openSide, openPortraitSide}));
  // Looping over allCases holds a newly added model to the two-step flow until this test says
  // otherwise.
  for (const auto model : allCases<ModelKind>()) {
    if (model != ModelKind::duo) {
      SCOPED_TRACE(toRaw(model));
      EXPECT_EQ(BuilderFlow::steps(model), (std::vector{look, closedSide}));
    }
  }
  // The look step edits no posture, which matches choosing returning the record unchanged for it
  // further down.
  EXPECT_TRUE(BuilderFlow::postures(look).empty());
  EXPECT_EQ(BuilderFlow::postures(closedSide), std::vector{BuilderPosture::closed});
  EXPECT_EQ(BuilderFlow::postures(openSide), std::vector{BuilderPosture::openLandscape});
  EXPECT_EQ(BuilderFlow::postures(openPortraitSide), std::vector{BuilderPosture::openPortrait});
}

TEST(BuilderFlow, OfferedSides) {
  using enum LeftSide;
  // The two lists differ in one member: the closed list offers buttons, which the open list lacks,
  // and the open list offers keys, which the closed list lacks.
  EXPECT_EQ(BuilderFlow::closedSides,
            (std::array{emoji, numbers, edit, clips, candidates, buttons, none}));
  EXPECT_EQ(BuilderFlow::openSides,
            (std::array{keys, emoji, numbers, edit, clips, candidates, none}));
}

// Settings with a stored layout in the closed and open landscape postures.
TesselSettings withLayouts() {
  // Open portrait gets no layout here, so tests that use this record also cover a posture that has
  // nothing stored. The open landscape layout has two hands switched off, so a choice that
  // switches them on is visible.
  TesselSettings settings;
  settings.sideContent = LeftSide::numbers;
  PostureLayout closed;
  closed.keyScale = 0.9;
  settings.setPostureLayout(closed, BuilderPosture::closed);
  PostureLayout open;
  open.side = PanelSide::left;
  open.twoHands = false;
  open.qwerty = TwoHandsQwerty::wide;
  settings.setPostureLayout(open, BuilderPosture::openLandscape);
  return settings;
}

TEST(BuilderFlow, ChoosingAnOpenSideChangesOnlyThatPosturesLayout) {
  const TesselSettings before = withLayouts();
  const TesselSettings after = choosing(LeftSide::emoji, BuilderStep::openSide, before);

  // The expected layout starts from the stored one, so the left side and the wide QWERTY
  // arrangement must survive the choice. Only the content changes, together with two hands going
  // from false to true.
  PostureLayout expected = before.postureLayout(BuilderPosture::openLandscape);
  expected.sideContent = LeftSide::emoji;
  expected.twoHands = true;
  EXPECT_EQ(after.postureLayout(BuilderPosture::openLandscape), expected);

  // Putting the old layout back must give the original record again. This catches a write to
  // another posture or to the record's own sideContent, which the comparison above would miss.
  TesselSettings rest = after;
  rest.setPostureLayout(before.postureLayout(BuilderPosture::openLandscape),
                        BuilderPosture::openLandscape);
  EXPECT_EQ(rest, before);
}

TEST(BuilderFlow, ChoosingAClosedSideLeavesTwoHandsAlone) {
  const TesselSettings before;
  const TesselSettings after = choosing(LeftSide::clips, BuilderStep::closedSide, before);
  // The expected layout leaves twoHands as a new layout has it, so a closed choice that set it, as
  // an open choice does, would fail here.
  PostureLayout expected;
  expected.sideContent = LeftSide::clips;
  // Comparing the whole map also shows that exactly one posture was stored, under the key
  // "closed".
  EXPECT_EQ(after.postureLayouts, (std::optional<PostureLayouts>{{{"closed", expected}}}));

  TesselSettings rest = after;
  // Without the layouts the record must equal the default again, so the choice was not also
  // written to the record-wide sideContent.
  rest.postureLayouts.reset();
  EXPECT_EQ(rest, before);
}

TEST(BuilderFlow, ChoosingALookChangesNothing) {
  const TesselSettings settings = withLayouts();
  EXPECT_EQ(choosing(LeftSide::emoji, BuilderStep::look, settings), settings);
}

TEST(BuilderFlow, ChosenSideWithoutStoredLayouts) {
  // The look step has no side to report, so its answer is absent, which is different from the side
  // none.
  EXPECT_EQ(chosenSide(BuilderStep::look, TesselSettings{}), std::nullopt);

  const struct {
    const char* name;
    std::optional<bool> twoHands;
    std::optional<LeftSide> sideContent;
    std::optional<LeftSide> open;   // openSide and openPortraitSide
    std::optional<LeftSide> closed; // closedSide
  } cases[] = {
      {"defaults", std::nullopt, std::nullopt, LeftSide::keys, std::nullopt},
      {"two hands on", true, LeftSide::edit, LeftSide::keys, LeftSide::edit},
      {"two hands off", false, LeftSide::candidates, std::nullopt, LeftSide::candidates},
  };
  // With no stored layout the open steps depend on twoHands: absent or true gives keys, and false
  // gives no side at all. The record-wide sideContent does not matter to them: with two hands on
  // and edit stored, they still report keys. The closed step ignores twoHands and returns
  // sideContent as it is, so the same record gives edit there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TesselSettings settings;
    settings.twoHands = c.twoHands;
    settings.sideContent = c.sideContent;
    EXPECT_EQ(chosenSide(BuilderStep::openSide, settings), c.open);
    EXPECT_EQ(chosenSide(BuilderStep::openPortraitSide, settings), c.open);
    EXPECT_EQ(chosenSide(BuilderStep::closedSide, settings), c.closed);
  }

  // The closed step reads the stored field, not what the older fields would derive.
  TesselSettings older;
  older.twoHandsEmoji = true;
  EXPECT_EQ(chosenSide(BuilderStep::closedSide, older), std::nullopt);
}

// Each offered side must survive a write and a read in its own step. That includes none, which has
// to come back as the stored value none and not as an absent choice, or the builder could not tell
// "nothing beside the keys" from "not chosen yet".
TEST(BuilderFlow, ChosenSideReadsTheChoiceBack) {
  const TesselSettings base = withLayouts();
  for (const auto step :
       {BuilderStep::closedSide, BuilderStep::openSide, BuilderStep::openPortraitSide}) {
    // The conditional can bind to either list without a copy because both are arrays of seven
    // sides and so have the same type. If one list grew alone, this line would no longer compile.
    const auto& offered =
        step == BuilderStep::closedSide ? BuilderFlow::closedSides : BuilderFlow::openSides;
    for (const LeftSide content : offered) {
      SCOPED_TRACE(testing::Message() << toRaw(step) << " " << toRaw(content));
      EXPECT_EQ(chosenSide(step, choosing(content, step, base)), content);
    }
  }
}

// The posture's own layout wins over the record-wide switch. Open portrait is set to one hand, so
// it reports no side although emoji is stored in its layout.
TEST(BuilderFlow, ChosenSideOfAnOpenPostureSwitchedToOneHand) {
  TesselSettings settings;
  settings.twoHands = true;
  PostureLayout layout;
  layout.twoHands = false;
  layout.sideContent = LeftSide::emoji;
  settings.setPostureLayout(layout, BuilderPosture::openPortrait);
  EXPECT_EQ(chosenSide(BuilderStep::openPortraitSide, settings), std::nullopt);
  // Open landscape has no layout of its own, so the record-wide twoHands, which is true, applies
  // and gives keys.
  EXPECT_EQ(chosenSide(BuilderStep::openSide, settings), LeftSide::keys);
}

// Three conditions must each be enough alone: the foldable device, the look step and the side
// none. The last check uses the closed step on a standard phone, so only none can account for its
// answer.
TEST(BuilderFlow, FitsWithoutComputingOnTheFoldableForNoneAndForTheLook) {
  // A screen without size would show nothing: these answer before any frame is computed.
  for (const LeftSide content : BuilderFlow::closedSides) {
    SCOPED_TRACE(toRaw(content));
    EXPECT_TRUE(fits(content, BuilderStep::closedSide, TesselSettings{}, {0, 0}, DeviceKind::duo));
    EXPECT_TRUE(fits(content, BuilderStep::look, TesselSettings{}, {0, 0}, DeviceKind::standard));
  }
  EXPECT_TRUE(fits(LeftSide::none, BuilderStep::closedSide, TesselSettings{}, {0, 0},
                   DeviceKind::standard));
}

// The default column separates emoji, which fits in 32 points, from the four other contents
// listed, which need more. The smaller keys then show that width was the only obstacle, since the
// same four are accepted.
TEST(BuilderFlow, FitsOnAStandardPhone) {
  // A closed layout with smaller keys leaves a spare column wide enough for any content.
  TesselSettings small;
  PostureLayout layout;
  layout.keyScale = 0.75;
  small.setPostureLayout(layout, BuilderPosture::closed);

  const struct {
    LeftSide content;
    bool defaults; // the 32-point spare column of the default settings
    bool smallKeys;
  } cases[] = {
      {LeftSide::emoji, true, true},
      {LeftSide::candidates, false, true}, // too narrow: the geometry leaves no side content
      {LeftSide::clips, false, true},
      {LeftSide::buttons, false, true},
      {LeftSide::numbers, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toRaw(c.content));
    EXPECT_EQ(
        fits(c.content, BuilderStep::closedSide, TesselSettings{}, phone, DeviceKind::standard),
        c.defaults);
    // Either orientation of the screen measures the same.
    EXPECT_EQ(fits(c.content, BuilderStep::closedSide, TesselSettings{}, {874, 402},
                   DeviceKind::standard),
              c.defaults);
    EXPECT_EQ(fits(c.content, BuilderStep::closedSide, small, phone, DeviceKind::standard),
              c.smallKeys);
  }
}

TEST(BuilderFlow, EmojiFollowsTheSpareEmojiColumn) {
  // Larger keys leave less than 32 points beside the panel.
  TesselSettings large;
  large.rightMargin = 20;
  // The two calls differ only in the margin, so the refusal comes from the width of the column and
  // not from the content, the step or the device.
  EXPECT_FALSE(fits(LeftSide::emoji, BuilderStep::closedSide, large, phone, DeviceKind::standard));
  EXPECT_TRUE(fits(LeftSide::emoji, BuilderStep::closedSide, TesselSettings{}, phone,
                   DeviceKind::standard));
}

TEST(BuilderFlow, FitsReadsTheScreensCalibrationAtThreeTimesScale) {
  // A calibration 10 % above the reference makes every key 10 % wider, which leaves less than
  // 32 points beside the panel; it counts only under the screen's key at scale 3.
  const struct {
    const char* key;
    bool fits;
  } cases[] = {
      {"402x874@3", false},
      {"402x874@2", true},
      {"874x402@3", true},
  };
  // The lookup key is the portrait size followed by the scale, however the screen is held. With
  // the size {874, 402} the entry "402x874@3" still applies and emoji is refused. Entries under
  // "402x874@2" or "874x402@3" are ignored, so the panel keeps its default width and emoji fits.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TesselSettings calibrated;
    calibrated.pointsPerMM[c.key] = 6.0367454068241475 * 1.1;
    EXPECT_EQ(
        fits(LeftSide::emoji, BuilderStep::closedSide, calibrated, phone, DeviceKind::standard),
        c.fits);
    EXPECT_EQ(fits(LeftSide::emoji, BuilderStep::closedSide, calibrated, {874, 402},
                   DeviceKind::standard),
              c.fits);
  }
}

// The same default settings refuse candidates, clips and numbers in the closed step, where the
// short side of 402 points leaves too little room. Across the long side of 874 points they fit.
TEST(BuilderFlow, FitsInTheOpenPosturesOfAStandardPhone) {
  // A phone that does not unfold computes one hand in landscape, across the long side.
  for (const LeftSide content : BuilderFlow::openSides) {
    SCOPED_TRACE(toRaw(content));
    const bool expected = content != LeftSide::keys; // keys is not a spare-column content
    EXPECT_EQ(fits(content, BuilderStep::openSide, TesselSettings{}, phone, DeviceKind::standard),
              expected);
  }
}

TEST(BuilderFlow, LookGroups) {
  const auto groups = BuilderFlow::lookGroups();
  // This check is fatal because the code below indexes the groups by position: simple is at 0, the
  // draw styles start at 1 and classic is last, at 13.
  ASSERT_EQ(groups.size(), 14u);
  EXPECT_EQ(groups.front().id, "simple");
  EXPECT_EQ(groups.front().name, "シンプル");
  EXPECT_EQ(groups.front().designs, DesignCatalog::simple());
  EXPECT_EQ(groups.back().id, "classic");
  EXPECT_EQ(groups.back().name, "前の型");
  EXPECT_EQ(groups.back().designs, DesignCatalog::classic());

  // One group per draw style in gallery order, each with its family's four palettes.
  for (std::size_t index = 0; index < drawStyleGalleryOrder().size(); ++index) {
    const DrawStyle style = drawStyleGalleryOrder()[index];
    const auto& group = groups[index + 1];
    SCOPED_TRACE(toRaw(style));
    EXPECT_EQ(group.id, toRaw(style));
    EXPECT_EQ(group.name, name(style));
    ASSERT_EQ(group.designs.size(), 4u);
    for (std::size_t member = 0; member < 4; ++member) {
      // The palette is looked up by name and may be absent, so it is asserted before it is
      // dereferenced.
      const auto palette = Palette::named(family(style)[member]);
      ASSERT_TRUE(palette);
      EXPECT_EQ(group.designs[member], DesignCatalog::design(style, *palette));
    }
  }
  // The loop takes its order from drawStyleGalleryOrder and would follow any reordering. These
  // literals pin which style and palette come first.
  EXPECT_EQ(groups[1].id, "fill");
  EXPECT_EQ(groups[1].designs.front().id, "fill-obake");
}

TEST(BuilderFlow, AGeneratedLookIsThePaletteDrawnInTheStyle) {
  // Position 2 is the second draw style, because simple takes 0 and fill takes 1. Reordering the
  // styles or the glow family breaks this test even if the designs themselves are unchanged.
  const GalleryDesign design = BuilderFlow::lookGroups()[2].designs.front();
  const auto palette = Palette::named("yoichi");
  ASSERT_TRUE(palette);
  EXPECT_EQ(design.id, "glow-yoichi");
  EXPECT_EQ(design.name, palette->name);
  EXPECT_EQ(design.note, note(DrawStyle::glow));
  EXPECT_EQ(design.category, "glow");
  EXPECT_EQ(design.theme, KeyTheme::forPalette("yoichi", DrawStyle::glow));
  // A generated design carries its appearance in the theme alone: the layout stays at its defaults
  // and the look is absent.
  EXPECT_EQ(design.layout, GalleryLayout{});
  EXPECT_EQ(design.look, std::nullopt);
}

TEST(BuilderFlow, LooksConcatenateTheGroups) {
  const auto looks = BuilderFlow::looks();
  // The twelve style groups with four designs each give 48, which leaves 22 for simple and classic
  // together.
  ASSERT_EQ(looks.size(), 70u);
  std::vector<GalleryDesign> expected;
  for (const auto& group : BuilderFlow::lookGroups()) {
    expected.insert(expected.end(), group.designs.begin(), group.designs.end());
  }
  EXPECT_EQ(looks, expected);
  // The first and last ids pin the ends of the list, which the comparison with lookGroups alone
  // would not do, since both sides would move together.
  EXPECT_EQ(looks.front().id, DesignCatalog::standardID);
  EXPECT_EQ(looks.back().id, "classic.soft.porcelainpink");
}

} // namespace
} // namespace tessel
