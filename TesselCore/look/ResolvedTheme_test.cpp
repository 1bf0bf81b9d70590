/*
 * Checks which face a key gets as optional faces are added to a theme, and that faces and themes
 * compare by value. Each face carries a number in its red component, so an expected face can be
 * written as that number.
 */
#include "TesselCore/look/ResolvedTheme.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// A face told apart from the others by its fill's red component.
ThemeFace marked(double mark) {
  // All else is the same in each marked face, so two of them are equal exactly when their marks
  // are.
  return ThemeFace::plain(ThemeColor{{mark, 0, 0}, 1}, ThemeColor::white(1));
}

// The marks to look for below are 0.1 key, 0.2 function, 0.3 enter and 0.4 pressed.
ResolvedTheme withBaseFaces() {
  ResolvedTheme theme;
  theme.key = marked(0.1);
  theme.function = marked(0.2);
  theme.enter = marked(0.3);
  theme.pressed = marked(0.4);
  return theme;
}

struct FaceCase {
  KeyRole role;
  bool pressed;
  double expected;
};

void expectFaces(const ResolvedTheme& theme, std::initializer_list<FaceCase> cases) {
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "role " << static_cast<int>(c.role) << " pressed " << c.pressed);
    EXPECT_EQ(theme.faceFor(c.role, c.pressed), marked(c.expected));
  }
}

// Normal space and delete end at the function face. Pressed, they pass their own face and
// `pressedFunction`, both absent, and end at 0.4.
TEST(ResolvedThemeTest, FallbacksWithNoOptionalFaces) {
  expectFaces(withBaseFaces(), {
                                   {KeyRole::key, false, 0.1},
                                   {KeyRole::function, false, 0.2},
                                   {KeyRole::enter, false, 0.3},
                                   {KeyRole::space, false, 0.2},
                                   {KeyRole::delete_, false, 0.2},
                                   {KeyRole::key, true, 0.4},
                                   {KeyRole::function, true, 0.4},
                                   {KeyRole::enter, true, 0.4},
                                   {KeyRole::space, true, 0.4},
                                   {KeyRole::delete_, true, 0.4},
                               });
}

// Return keeps 0.4 because its fallback goes straight to `pressed`, while space and delete pick up
// 0.5 on the way.
TEST(ResolvedThemeTest, OnlyPressedFunctionReachesSpaceAndDeleteButNotEnter) {
  ResolvedTheme theme = withBaseFaces();
  theme.pressedFunction = marked(0.5);
  expectFaces(theme, {
                         {KeyRole::key, true, 0.4},
                         {KeyRole::function, true, 0.5},
                         {KeyRole::enter, true, 0.4},
                         {KeyRole::space, true, 0.5},
                         {KeyRole::delete_, true, 0.5},
                     });
}

TEST(ResolvedThemeTest, EveryOptionalFaceWins) {
  ResolvedTheme theme = withBaseFaces();
  theme.space = marked(0.6);
  theme.delete_ = marked(0.7);
  // Set as well, to show that a role's own pressed face goes before it: pressed space gives 0.9,
  // not 0.5.
  theme.pressedFunction = marked(0.5);
  theme.pressedEnter = marked(0.8);
  theme.pressedSpace = marked(0.9);
  theme.pressedDelete = marked(0.95);
  expectFaces(theme, {
                         {KeyRole::space, false, 0.6},
                         {KeyRole::delete_, false, 0.7},
                         {KeyRole::function, true, 0.5},
                         {KeyRole::enter, true, 0.8},
                         {KeyRole::space, true, 0.9},
                         {KeyRole::delete_, true, 0.95},
                     });
}

// The eight values fill the members from `fill` to `glowRadius` in order, so a member added among
// them would shift the rest.
TEST(ResolvedThemeTest, PositionalFaceKeepsTheOtherDefaults) {
  const ThemeFace face{ThemeColor::white(1),
                       LookRGB::black,
                       ThemeColor::black(0.5),
                       0.3,
                       ThemeColor::white(0.2),
                       1,
                       0.4,
                       8};
  EXPECT_TRUE(face.dropShadows.empty());
  EXPECT_TRUE(face.innerShadows.empty());
  EXPECT_FALSE(face.clipsShadow);
  EXPECT_EQ(face.skirt, 0);
  EXPECT_FALSE(face.skirtColor.has_value());
  EXPECT_EQ(face.gloss, 0);
  EXPECT_EQ(face.sink, 0);
  ThemeFace sunk = face;
  // A difference in this last member alone must be enough to make two faces unequal.
  sunk.sink = 2;
  EXPECT_NE(sunk, face);
}

TEST(ResolvedThemeTest, EqualityIsMemberwiseAndOrdered) {
  const ThemeShadow a{LookRGB::black, 0.2, 4, 1};
  const ThemeShadow b{LookRGB::white, 0.3, 2, -1, 0.5, -1};
  ResolvedTheme first = withBaseFaces();
  first.key.dropShadows = {a, b};
  ResolvedTheme second = first;
  EXPECT_EQ(first, second);
  // The same two shadows in the other order count as a different face, since shadows are drawn in
  // list order.
  second.key.dropShadows = {b, a};
  EXPECT_NE(first, second);

  // Both copies differ from `first` only in the plate fill, so the results below rest on that
  // member: one kind of fill against another, then a fill against none.
  ResolvedTheme withPlate = first;
  withPlate.plateFill =
      PlateGlows{LookRGB::black, {PlateGlow{LookRGB::white, 0.5, 0.5, 1, 1, 0.6}}};
  ResolvedTheme otherPlate = first;
  otherPlate.plateFill = PlateLinear{{LookRGB::black, LookRGB::white}, {0, 1}, 90};
  EXPECT_NE(withPlate, otherPlate);
  EXPECT_NE(withPlate, first);
  EXPECT_EQ(ThemeShadow::none, (ThemeShadow{LookRGB::black, 0, 0, 0, 0, 0}));
}

} // namespace
} // namespace tessel
