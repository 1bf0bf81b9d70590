/*
 * Exercises the palette look resolver by resolving themes and comparing the results with expected
 * values. The readable-label rule is checked first, on its own, because later tests call it to
 * work out the labels they expect. Next come properties shared by each listed style and palette,
 * then the details of single styles. The last test takes themes from the resolver, edits copies of
 * one, and asks for the colour behind a label. The tests share no mutable state, so they can run
 * in any order.
 */
#include "TesselCore/look/PaletteLook.h"

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tessel {
namespace {

// The channels are 17, 17 and 19 out of 255, which is 111113 in hex. Equality checks on it are
// exact, so it is written as the same divisions by 255 rather than as rounded decimals.
constexpr LookRGB glowPlate{17.0 / 255, 17.0 / 255, 19.0 / 255};

// The styles come from the gallery order, so a style left out of that list is not covered by the
// loops that use this.
std::vector<DrawStyle> allDrawStyles() {
  const auto& order = drawStyleGalleryOrder();
  return {order.begin(), order.end()};
}

TEST(PaletteLookTest, ReadableTakesTheFirstPassingCandidate) {
  const LookRGB grey = LookRGB::fromHex(0x767676); // about 4.5 against white
  // Black contrasts more with white, but the grey passes first.
  EXPECT_EQ(PaletteLook::readable({grey, LookRGB::black}, LookRGB::white), grey);
  // A candidate that fails is skipped.
  EXPECT_EQ(PaletteLook::readable({LookRGB::fromHex(0xEEEEEE), grey}, LookRGB::white), grey);
  // One candidate is the list of one.
  EXPECT_EQ(PaletteLook::readable(grey, LookRGB::white), grey);
}

TEST(PaletteLookTest, ReadableFallsBackToInkOrWhite) {
  // A named empty vector selects the span overload. A bare pair of braces could also be read as a
  // default colour or an empty initializer list.
  const std::vector<LookRGB> none;
  EXPECT_EQ(PaletteLook::readable(none, LookRGB::white), PaletteLook::ink);
  EXPECT_EQ(PaletteLook::readable(none, LookRGB::black), LookRGB::white);
  // A failing candidate on a light background: ink; on a dark one: white.
  EXPECT_EQ(PaletteLook::readable(LookRGB::fromHex(0xDDDDDD), LookRGB::white), PaletteLook::ink);
  // 222222 reaches only about 1.3 against black, well short of 3.0, so the fallback decides. White
  // has the larger contrast there.
  EXPECT_EQ(PaletteLook::readable(LookRGB::fromHex(0x222222), LookRGB::black), LookRGB::white);
}

TEST(PaletteLookTest, ReadableAcceptsExactlyMinContrast) {
  // Two greys whose contrast is exactly 3.0 in double arithmetic.
  const LookRGB background{0.5, 0.5, 0.5};
  // The luminances are about 0.742 and 0.214, and (0.742 + 0.05) / (0.214 + 0.05) is 3. All the
  // digits matter: a shortened literal would miss the exact value the next assertion needs.
  const LookRGB exact{0.8767173523068066, 0.8767173523068066, 0.8767173523068066};
  ASSERT_EQ(exact.contrast(background), PaletteLook::minContrast);
  EXPECT_EQ(PaletteLook::readable(exact, background), exact);
  // Just below the threshold the candidate fails.
  const LookRGB below{0.876, 0.876, 0.876};
  ASSERT_LT(below.contrast(background), PaletteLook::minContrast);
  // The fallback here is ink, at about 4.6 against this grey, where white reaches about 4.0.
  EXPECT_NE(PaletteLook::readable(below, background), below);
}

TEST(PaletteLookTest, EveryLookIsComplete) {
  for (const Palette& palette : Palette::all()) {
    for (DrawStyle draw : allDrawStyles()) {
      // Names the palette and the style in a failure message, since the same assertions run for
      // each pair.
      SCOPED_TRACE(palette.id + " " + std::string(toRaw(draw)));
      const ResolvedTheme t = PaletteLook::resolve(palette, draw, KeyFace::kakuGothic);
      EXPECT_EQ(t.style, KeyStyle::standard);
      EXPECT_EQ(t.shape, KeyShape::filled);
      EXPECT_TRUE(t.plate.has_value());
      EXPECT_FALSE(t.plateCard);
      // These faces are optional fields. Together with the plain key, function, enter and pressed
      // faces they make the ten, and the two guide faces come on top.
      EXPECT_TRUE(t.space && t.delete_ && t.pressedFunction && t.pressedEnter && t.pressedSpace &&
                  t.pressedDelete && t.guideKey && t.guideFunction);
      EXPECT_FALSE(t.board || t.line || t.accent);
      EXPECT_FALSE(t.pulse);
      EXPECT_EQ(t.shadow, ThemeShadow::none);
      EXPECT_EQ(t.draw, draw);
      EXPECT_EQ(t.paletteID, palette.id);
      // The dark flag follows the bar text and not the palette's board. With glow, D9D9D9 has a
      // luminance of about 0.69, so the theme counts as dark even when the board is light.
      EXPECT_EQ(t.isDark, t.barText.luminance() > 0.5);
      // The guide face is the palette's key colour at full opacity with no border, whatever the
      // draw style does to the ordinary key.
      EXPECT_EQ(t.guideKey->fill, (ThemeColor{palette.key, 1}));
      EXPECT_EQ(t.guideKey->border, ThemeColor::clear);
      EXPECT_EQ(t.guideKey->text.rgb, PaletteLook::readable(palette.keyText, palette.key));
      EXPECT_EQ(t.face, draw == DrawStyle::paper ? KeyFace::mincho : KeyFace::kakuGothic);
      EXPECT_EQ(t.texture.has_value(), draw == DrawStyle::paper);
    }
  }
}

TEST(PaletteLookTest, CornerRatiosAndPlates) {
  const Palette& p = Palette::fallback();
  struct Row {
    DrawStyle draw;
    double corner;
    LookRGB plate;
  };
  // Corners are given in units of 1/38, so 7 stands for a ratio of about 0.18 and 12 for about
  // 0.32. The plate column records which palette colour each style puts behind its keys; glow
  // alone uses a fixed one.
  const Row rows[] = {
      {DrawStyle::fill, 7, p.board},    {DrawStyle::edge, 7, p.board},
      {DrawStyle::glass, 7, p.space},   {DrawStyle::frost, 10, p.key},
      {DrawStyle::blend, 8, p.space},   {DrawStyle::letters, 7, p.board},
      {DrawStyle::soft, 10, p.key},     {DrawStyle::glow, 7, glowPlate},
      {DrawStyle::inset, 9, p.key},     {DrawStyle::paper, 3, p.key},
      {DrawStyle::float_, 12, p.board}, {DrawStyle::keycap, 8, p.board},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(toRaw(row.draw)));
    const ResolvedTheme t = PaletteLook::resolve(p, row.draw, KeyFace::standard);
    EXPECT_EQ(t.cornerRatio, row.corner / 38);
    EXPECT_EQ(t.plate, row.plate);
  }
}

TEST(PaletteLookTest, GlowIgnoresTheBoard) {
  std::set<std::string> ownColour;
  for (const Palette& palette : Palette::all()) {
    SCOPED_TRACE(palette.id);
    const ResolvedTheme t = PaletteLook::resolve(palette, DrawStyle::glow, KeyFace::standard);
    EXPECT_EQ(t.plate, glowPlate);
    EXPECT_EQ(t.barText, PaletteLook::readable(LookRGB::fromHex(0xD9D9D9), glowPlate));
    const LookRGB keyGlow = t.key.dropShadows.at(0).color;
    // When key and space are the same colour, the glow cannot show which of them it came from, so
    // such a palette is not counted as using its own key colour.
    if (keyGlow == palette.key && !(palette.key == palette.space)) {
      ownColour.insert(palette.id);
    } else if (!(keyGlow == palette.space)) {
      // Too dark to glow against the plate: the label colour instead.
      EXPECT_EQ(keyGlow, palette.keyText);
    }
    // Pressing strengthens the glow: the key doubles from 0.35 to 0.7, while enter rises from 0.55
    // to full opacity.
    EXPECT_EQ(t.key.dropShadows.at(0).opacity, 0.35);
    EXPECT_EQ(t.pressed.dropShadows.at(0).opacity, 0.7);
    EXPECT_EQ(t.enter.dropShadows.at(0).opacity, 0.55);
    EXPECT_EQ(t.pressedEnter->dropShadows.at(0).opacity, 1.0);
  }
  EXPECT_EQ(ownColour, (std::set<std::string>{"mocha", "hoshizora", "mori", "yoichi"}));
}

TEST(PaletteLookTest, PaperKeepsOnlySimple) {
  for (KeyFace face : {KeyFace::standard, KeyFace::maruGothic, KeyFace::heavy, KeyFace::mincho}) {
    EXPECT_EQ(PaletteLook::resolve(Palette::fallback(), DrawStyle::paper, face).face,
              KeyFace::mincho);
  }
  EXPECT_EQ(PaletteLook::resolve(Palette::fallback(), DrawStyle::paper, KeyFace::simple).face,
            KeyFace::simple);
  // The same request in another style shows that simple is kept there too.
  EXPECT_EQ(PaletteLook::resolve(Palette::fallback(), DrawStyle::fill, KeyFace::simple).face,
            KeyFace::simple);
}

TEST(PaletteLookTest, FrostLabelsEveryRoleFromKeyText) {
  Palette p = Palette::fallback();
  p.enterText = LookRGB::fromHex(0xFF0000);
  p.functionText = LookRGB::fromHex(0x00FF00);
  const ResolvedTheme t = PaletteLook::resolve(p, DrawStyle::frost, KeyFace::standard);
  // This rebuilds the colour behind the enter label in two steps: the plate is moved 55% towards
  // the enter colour, then white is laid over it at 82%. A channel at 0.5 after the first step
  // ends at 0.5 × 0.18 + 0.82 = 0.91.
  const LookRGB enterBehind = p.key.mixed(p.enter, 0.55).mixed(LookRGB::white, 0.82);
  EXPECT_EQ(t.enter.text.rgb, PaletteLook::readable(p.keyText, enterBehind));
  EXPECT_EQ(t.enter.fill, ThemeColor::white(0.82));
  EXPECT_EQ(t.pressedEnter->fill, ThemeColor::white(0.96));
  EXPECT_EQ(t.function.fill, ThemeColor::white(0.58));
}

TEST(PaletteLookTest, PressedFacesChangeOnlyTheNamedFields) {
  const Palette& p = Palette::fallback();
  // fill: a pressed face differs in fill and label only.
  const ResolvedTheme fill = PaletteLook::resolve(p, DrawStyle::fill, KeyFace::standard);
  // The fields allowed to differ are overwritten with the unpressed values, then the whole faces
  // are compared. A difference in another compared field therefore fails without being listed
  // here.
  ThemeFace copy = fill.pressed;
  copy.fill = fill.key.fill;
  copy.text = fill.key.text;
  EXPECT_EQ(copy, fill.key);
  // keycap: skirt, sink and shadow only.
  const ResolvedTheme keycap = PaletteLook::resolve(p, DrawStyle::keycap, KeyFace::standard);
  EXPECT_EQ(keycap.pressed.skirt, 1.0);
  EXPECT_EQ(keycap.pressed.sink, 2.0);
  EXPECT_EQ(keycap.pressed.skirtColor, keycap.key.skirtColor);
  EXPECT_EQ(keycap.pressed.gloss, 0.18);
  EXPECT_EQ(keycap.function.gloss, 0);
  // inset: only the first inner shadow changes.
  const ResolvedTheme inset = PaletteLook::resolve(p, DrawStyle::inset, KeyFace::standard);
  // The order of the inner shadows matters: pressing replaces entry 0 and must leave entry 1 as it
  // was.
  EXPECT_EQ(inset.pressed.innerShadows.at(1), inset.key.innerShadows.at(1));
  EXPECT_EQ(inset.pressed.innerShadows.at(0), (ThemeShadow{LookRGB::black, 0.4, 3, 2, 0, 0}));
  // edge keeps its border when pressed; the enter outline is wider.
  const ResolvedTheme edge = PaletteLook::resolve(p, DrawStyle::edge, KeyFace::standard);
  EXPECT_EQ(edge.pressed.border, edge.key.border);
  EXPECT_EQ(edge.enter.borderWidth, 2.0);
  EXPECT_EQ(edge.key.borderWidth, 1.6);
  const ResolvedTheme letters = PaletteLook::resolve(p, DrawStyle::letters, KeyFace::standard);
  EXPECT_EQ(letters.key.border, ThemeColor::clear);
  EXPECT_EQ(letters.pressed.fill.alpha, 0.1);
}

TEST(PaletteLookTest, TextBackground) {
  const Palette& p = Palette::fallback();
  const ResolvedTheme glass = PaletteLook::resolve(p, DrawStyle::glass, KeyFace::standard);
  // The plate is tinted halfway to the function colour before the face's white goes on at 26%.
  // Swapping the two steps would give a different colour.
  EXPECT_EQ(PaletteLook::textBackground(glass, KeyRole::function, false),
            p.space.mixed(p.function, 0.5).mixed(LookRGB::white, 0.26));
  // Enter uses a stronger tint, 0.6, and the pressed face's denser white, 0.78. The plain key
  // below gets no tint at all.
  EXPECT_EQ(PaletteLook::textBackground(glass, KeyRole::enter, true),
            p.space.mixed(p.enter, 0.6).mixed(LookRGB::white, 0.78));
  EXPECT_EQ(PaletteLook::textBackground(glass, KeyRole::key, false),
            p.space.mixed(LookRGB::white, 0.26));

  const ResolvedTheme frost = PaletteLook::resolve(p, DrawStyle::frost, KeyFace::standard);
  EXPECT_EQ(PaletteLook::textBackground(frost, KeyRole::enter, false),
            p.key.mixed(p.enter, 0.55).mixed(LookRGB::white, 0.82));

  const ResolvedTheme blend = PaletteLook::resolve(p, DrawStyle::blend, KeyFace::standard);
  // Opaque faces are their own background; the translucent key blends over the plate.
  EXPECT_EQ(PaletteLook::textBackground(blend, KeyRole::enter, false), p.enter);
  // The key fill has an opacity of 0.92, so 8% of the plate still shows through and has to be
  // counted.
  EXPECT_EQ(PaletteLook::textBackground(blend, KeyRole::key, false), p.space.mixed(p.key, 0.92));

  // The tint colour is looked up through the palette id. With an id that names no palette the
  // plate stays untinted, so a function key gets the same background as a plain key.
  ResolvedTheme unknown = glass;
  unknown.paletteID = "no-such-palette";
  EXPECT_EQ(PaletteLook::textBackground(unknown, KeyRole::function, false),
            p.space.mixed(LookRGB::white, 0.26));
  unknown.paletteID.reset();
  unknown.plate.reset();
  // Without a plate the base is white. The expected value is still written as a mix, so that the
  // exact comparison goes through the same arithmetic.
  EXPECT_EQ(PaletteLook::textBackground(unknown, KeyRole::function, false),
            LookRGB::white.mixed(LookRGB::white, 0.26));
}

} // namespace
} // namespace tessel
