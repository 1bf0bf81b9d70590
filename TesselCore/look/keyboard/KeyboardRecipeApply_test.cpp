/*
 * Checks how a recipe changes hand-built settings, first part by part (side, scales, two hands,
 * look) and then packaged as a design. A small helper stores a layout as the closed posture of
 * otherwise default settings. Expected layouts and looks are compared whole, and several cases
 * start from a value opposite to the recipe's, so that a change to the wrong posture or a lost
 * field shows up.
 */
#include "TesselCore/look/keyboard/KeyboardRecipeApply.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TesselSettings withClosedLayout(const PostureLayout& layout) {
  TesselSettings settings;
  settings.setPostureLayout(layout, BuilderPosture::closed);
  return settings;
}

TEST(KeyboardRecipeApply, EmptyRecipeChangesNothing) {
  TesselSettings settings = withClosedLayout({.keyScale = 1.1, .side = PanelSide::left});
  KeyTheme theme;
  theme.key = "#112233";
  settings.theme = theme;
  // The closed layout is stored back unchanged and the look is not written, so both the layout and
  // the theme must come through equal.
  EXPECT_EQ(applied(KeyboardRecipe{}, settings), settings);

  const TesselSettings plain;
  // A raw recipe with no texts must read as an empty one. Storing the empty closed layout must
  // also leave no trace, which the absent postureLayouts below confirms.
  const TesselSettings result = applied(KeyboardRecipe{KeyboardRecipe::Raw{}}, plain);
  EXPECT_EQ(result, plain);
  EXPECT_FALSE(result.postureLayouts.has_value());
  EXPECT_FALSE(result.look.has_value());
}

TEST(KeyboardRecipeApply, SidesMoveTheClosedPanelOrSpanTheWidth) {
  // Center keeps the earlier side and adds full width. A side turns a full width of true into
  // false, but leaves an absent flag absent and a false one false, which is why the two left cases
  // expect different layouts.
  const struct {
    RecipeSide side;
    PostureLayout before;
    PostureLayout after;
  } cases[] = {
      {RecipeSide::center, {.side = PanelSide::left}, {.fullWidth = true, .side = PanelSide::left}},
      {RecipeSide::center, {}, {.fullWidth = true}},
      {RecipeSide::right,
       {.fullWidth = true, .side = PanelSide::left},
       {.fullWidth = false, .side = PanelSide::right}},
      {RecipeSide::left, {}, {.side = PanelSide::left}},
      {RecipeSide::left, {.fullWidth = false}, {.fullWidth = false, .side = PanelSide::left}},
  };
  for (const auto& c : cases) {
    // Center and left each occur twice with the same trace text, so a failure there is told apart
    // by the layouts it prints.
    SCOPED_TRACE(toRaw(c.side));
    KeyboardRecipe recipe;
    recipe.side = c.side;
    const TesselSettings result = applied(recipe, withClosedLayout(c.before));
    EXPECT_EQ(result.postureLayout(BuilderPosture::closed), c.after);
  }
}

TEST(KeyboardRecipeApply, ScalesKeepTheResolvedHeightAndStayInRange) {
  KeyboardRecipe width;
  // With only keyScale 1.1 stored, the height follows the width and is 1.1 too. Setting the width
  // to 1.0 must not shrink the keys, so the height is now stored by itself as 1.1, while the width
  // of 1.0 reads back as an absent keyScale.
  width.widthScale = 1.0;
  EXPECT_EQ(
      applied(width, withClosedLayout({.keyScale = 1.1})).postureLayout(BuilderPosture::closed),
      (PostureLayout{.keyHeightScale = 1.1}));

  // The raw texts may be a percentage or a plain factor: "90%" is read as 0.9 and "1.2" as 1.2.
  KeyboardRecipe both{KeyboardRecipe::Raw{.width = "90%", .height = "1.2"}};
  EXPECT_EQ(applied(both, TesselSettings{}).postureLayout(BuilderPosture::closed),
            (PostureLayout{.keyScale = 0.9, .keyHeightScale = 1.2}));

  // Fields set by hand outside what reading produces are held to the key scale range.
  KeyboardRecipe wild;
  // NaN compares false with any bound, so a plain range check could let it through; it has to end
  // at the lower bound 0.75. The height of 9.0 ends at the upper bound 1.25.
  wild.widthScale = std::numeric_limits<double>::quiet_NaN();
  wild.heightScale = 9.0;
  EXPECT_EQ(applied(wild, TesselSettings{}).postureLayout(BuilderPosture::closed),
            (PostureLayout{.keyScale = 0.75, .keyHeightScale = 1.25}));
}

TEST(KeyboardRecipeApply, TwoHandsTouchesOnlyTheOpenPortraitPosture) {
  TesselSettings settings;
  // The open-landscape posture starts with two hands on, so the round that applies false would
  // reveal a write to the wrong posture.
  settings.setPostureLayout({.twoHands = true, .fullAlphabet = true},
                            BuilderPosture::openLandscape);
  settings.setPostureLayout({.side = PanelSide::left}, BuilderPosture::openPortrait);
  // Both rounds start from the same settings, since applying returns a copy. The false round
  // expects a stored false, not an absent value, and the side must survive in both.
  for (const bool twoHands : {true, false}) {
    KeyboardRecipe recipe;
    recipe.twoHandsWhenOpen = twoHands;
    const TesselSettings result = applied(recipe, settings);
    EXPECT_EQ(result.postureLayout(BuilderPosture::openPortrait),
              (PostureLayout{.side = PanelSide::left, .twoHands = twoHands}));
    EXPECT_EQ(result.postureLayout(BuilderPosture::openLandscape),
              settings.postureLayout(BuilderPosture::openLandscape));
    EXPECT_EQ(result.postureLayout(BuilderPosture::closed), PostureLayout{});
  }
}

TEST(KeyboardRecipeApply, WritesTheLookOnlyWhenItChanges) {
  KeyboardRecipe sage;
  sage.key = RecipeColor::color("17.sage");
  KeyLook expected;
  expected.key = "17.sage";
  EXPECT_EQ(applied(sage, TesselSettings{}).look, expected);

  // Resetting a colour that is not set writes nothing, so the theme keeps its key colour.
  KeyTheme theme;
  theme.key = "#112233";
  theme.plate = "#445566";
  TesselSettings themed;
  themed.theme = theme;
  KeyboardRecipe reset;
  reset.key = RecipeColor::reset();
  // The edited look equals the current one, so setKeyLook is not called and the theme's "#112233"
  // key colour is not dropped.
  const TesselSettings unchanged = applied(reset, themed);
  EXPECT_FALSE(unchanged.look.has_value());
  EXPECT_EQ(unchanged.theme, theme);

  // A colour the look now sets drops the theme's override of it; the others stay.
  const TesselSettings recoloured = applied(sage, themed);
  EXPECT_EQ(recoloured.look, expected);
  ASSERT_TRUE(recoloured.theme.has_value());
  EXPECT_FALSE(recoloured.theme->key.has_value());
  EXPECT_EQ(recoloured.theme->plate, "#445566");

  // Every look part at once; reset clears a stored colour.
  TesselSettings looked;
  looked.look = KeyLook{.background = "16.teal", .key = "16.pink", .enter = "17.black"};
  // The recipe names no key colour, so "16.pink" must stay. "auto" clears the teal background, the
  // Japanese colour word replaces "17.black" with "17.sage", and the hex value "#000000" ends up
  // as the named colour "air.spaceblack".
  const KeyboardRecipe every{KeyboardRecipe::Raw{.background = "auto",
                                                 .enter = "セージ",
                                                 .pressed = "#000000",
                                                 .text = "black",
                                                 .face = "heavy"}};
  EXPECT_EQ(applied(every, looked).look, (KeyLook{.key = "16.pink",
                                                  .enter = "17.sage",
                                                  .text = KeyTextColor::black,
                                                  .pressed = "air.spaceblack",
                                                  .face = KeyFace::heavy}));

  // Back to the standard look stores none.
  TesselSettings pink;
  pink.look = KeyLook{.key = "16.pink"};
  EXPECT_FALSE(applied(reset, pink).look.has_value());
}

TEST(KeyboardRecipeApply, DesignPackagesTheAppliedSettings) {
  KeyboardRecipe recipe{
      KeyboardRecipe::Raw{.side = "left", .width = "90%", .twoHands = "yes", .key = "セージ"}};
  TesselSettings settings = withClosedLayout({.sideContent = LeftSide::clips});
  // The open-portrait posture starts with two hands off, so the true in the first design's layout
  // can only come from the recipe.
  settings.setPostureLayout({.twoHands = false}, BuilderPosture::openPortrait);

  // Two hands: the layout asks for nothing else, though the closed layout did change.
  GalleryDesign twoHands = design(recipe, settings, "voice.1");
  EXPECT_EQ(twoHands.id, "voice.1");
  EXPECT_EQ(twoHands.category, "mine");
  // The name is built from the side and width, whereas the note lists all four choices the recipe
  // makes.
  EXPECT_EQ(twoHands.name, "左・90%");
  EXPECT_EQ(twoHands.note, "寄せる側 左、幅 90%、開いたときの両手打ち オン、ボタンの色 セージ");
  EXPECT_EQ(twoHands.layout, GalleryLayout{.twoHands = true});
  EXPECT_EQ(twoHands.look, (KeyLook{.key = "17.sage"}));
  // The settings hold no theme, yet the design carries the default one instead of leaving it out.
  EXPECT_EQ(twoHands.theme, KeyTheme::defaultLook());

  // One hand: the closed layout with twoHands false added (the new width scale kept the height).
  recipe.twoHandsWhenOpen = false;
  // The side and the 0.9 width come from the recipe, and the side content from the stored closed
  // layout.
  EXPECT_EQ(design(recipe, settings, "voice.2").layout,
            (GalleryLayout{.side = PanelSide::left,
                           .keyScale = 0.9,
                           .keyHeightScale = 1.0,
                           .sideContent = LeftSide::clips,
                           .twoHands = false}));

  // No choice: the closed layout alone; the open posture's choice does not leak in.
  recipe.twoHandsWhenOpen.reset();
  settings.setPostureLayout({.twoHands = true}, BuilderPosture::openPortrait);
  EXPECT_EQ(design(recipe, settings, "voice.3").layout,
            (GalleryLayout{.side = PanelSide::left,
                           .keyScale = 0.9,
                           .keyHeightScale = 1.0,
                           .sideContent = LeftSide::clips}));
}

TEST(KeyboardRecipeApply, EmptyRecipeDesignIsTheCurrentKeyboard) {
  const GalleryDesign result = design(KeyboardRecipe{}, TesselSettings{}, "voice.0");
  // With nothing chosen there are no parts to build a name from, so a fixed fallback name is used
  // and the note is empty.
  EXPECT_EQ(result.name, "声で作ったキーボード");
  EXPECT_EQ(result.note, "");
  EXPECT_EQ(result.layout, GalleryLayout{});
  EXPECT_EQ(result.look, KeyLook::standard());
}

} // namespace
} // namespace tessel
