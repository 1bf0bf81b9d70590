/*
 * Checks how colours are built, which styles have a card plate, and the theme rules that need no
 * JSON: resolving a palette look, recognising a plain standard theme and dropping colours after a
 * look change. Four of the tests walk a table of cases, with a trace or message that names the
 * failing row. The dropping test derives its rows from one old look and one coloured theme, and
 * compares whole themes, so a field cleared by mistake shows up as well as one that was kept.
 */
#include <gtest/gtest.h>

#include "TesselCore/look/KeyTheme.h"
#include "TesselCore/look/ThemeColor.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// Every field of a theme set, so that a cleared field shows.
const KeyTheme everyColor{.style = KeyStyle::standard,
                          .shape = KeyShape::filled,
                          .plate = "#101010",
                          .key = "#202020",
                          .function = "#303030",
                          .enter = "#404040",
                          .text = "#505050",
                          .enterText = "#606060",
                          .pressed = "#707070",
                          .accent = "#808080",
                          .face = KeyFace::mincho};

TEST(ThemeColor, NamedColours) {
  EXPECT_EQ(ThemeColor::clear, (ThemeColor{LookRGB::black, 0}));
  EXPECT_EQ(ThemeColor::white(0.5), (ThemeColor{{1, 1, 1}, 0.5}));
  EXPECT_EQ(ThemeColor::black(1), (ThemeColor{{0, 0, 0}, 1}));
  // The top byte of the number plays no part, since opacity comes from the second argument: of
  // 0xFFFF8000, FF gives red 1, 80 gives green 128/255 and 00 gives blue 0, with alpha 0.25.
  EXPECT_EQ(ThemeColor::hex(0xFFFF8000, 0.25), (ThemeColor{{1, 128.0 / 255, 0}, 0.25}));
  EXPECT_EQ(ThemeColor::hex(0x3478F6, 1), ThemeColor::fromHex("#3478F6"));
}

TEST(KeyStyle, CardPlatePerStyle) {
  const struct {
    KeyStyle style;
    bool card;
  } cases[] = {
      {KeyStyle::standard, false}, {KeyStyle::glass, true},         {KeyStyle::porcelain, true},
      {KeyStyle::charcoal, true},  {KeyStyle::smoke, true},         {KeyStyle::slab, true},
      {KeyStyle::neonEdge, false}, {KeyStyle::minimalWhite, false}, {KeyStyle::glowReturn, true},
  };
  // Ties the table to the enum: a style added without a row here makes the sizes differ and stops
  // the test, instead of leaving the new style unchecked.
  ASSERT_EQ(std::size(cases), allCases<KeyStyle>().size());
  for (const auto& c : cases) {
    EXPECT_EQ(cardPlate(c.style), c.card) << toRaw(c.style);
  }
}

TEST(KeyTheme, PaletteLooksAndTheirResolvedPaletteAndDraw) {
  const KeyTheme sakura = KeyTheme::forPalette("sakura", DrawStyle::glass, KeyFace::heavy);
  EXPECT_EQ(sakura,
            (KeyTheme{.face = KeyFace::heavy, .palette = "sakura", .draw = DrawStyle::glass}));
  // The default look has both fields set, so it is a palette look, while an empty KeyTheme{} is
  // not one even though it resolves to the same palette and draw.
  EXPECT_EQ(KeyTheme::defaultLook(), (KeyTheme{.palette = "ame", .draw = DrawStyle::fill}));

  const struct {
    const char* what;
    KeyTheme theme;
    bool paletteLook;
    std::string_view palette;
    DrawStyle draw;
  } cases[] = {
      {"palette and draw", sakura, true, "sakura", DrawStyle::glass},
      {"draw only", KeyTheme{.draw = DrawStyle::glow}, true, "ame", DrawStyle::glow},
      {"palette only", KeyTheme{.palette = "mori"}, true, "mori", DrawStyle::fill},
      {"unknown palette", KeyTheme{.palette = "Mori"}, true, "ame", DrawStyle::fill},
      {"style theme", KeyTheme{.style = KeyStyle::glass}, false, "ame", DrawStyle::fill},
  };
  // For "Mori" no id matches, so the palette resolves to "ame", yet isPaletteLook() stays true
  // because the field is set. The style theme resolves to the same "ame" and fill without being a
  // palette look, so the resolved values alone can't tell the two apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.theme.isPaletteLook(), c.paletteLook);
    EXPECT_EQ(c.theme.resolvedPalette().id, c.palette);
    EXPECT_EQ(c.theme.resolvedDraw(), c.draw);
  }
}

TEST(KeyTheme, PlainStandardIgnoresOnlyAccentAndFace) {
  // Each row expected to be false sets a single field, so a condition lost from isPlainStandard()
  // fails the row of that field. The draw row uses fill, the value an unset draw resolves to, to
  // show that being set is what counts.
  const struct {
    const char* what;
    KeyTheme theme;
    bool plain;
  } cases[] = {
      {"nothing set", KeyTheme{}, true},
      {"accent and face", KeyTheme{.accent = "#EAF20C", .face = KeyFace::heavy}, true},
      {"filled shape", KeyTheme{.shape = KeyShape::filled}, true},
      {"lines", KeyTheme{.shape = KeyShape::lines}, false},
      {"glass", KeyTheme{.style = KeyStyle::glass}, false},
      {"plate", KeyTheme{.plate = "#000000"}, false},
      {"key", KeyTheme{.key = "#000000"}, false},
      {"function", KeyTheme{.function = "#000000"}, false},
      {"enter", KeyTheme{.enter = "#000000"}, false},
      {"text", KeyTheme{.text = "#000000"}, false},
      {"enterText", KeyTheme{.enterText = "#000000"}, false},
      {"pressed", KeyTheme{.pressed = "#000000"}, false},
      // Not a colour text, yet still set.
      {"unreadable key", KeyTheme{.key = "red"}, false},
      {"palette", KeyTheme{.palette = "ame"}, false},
      {"draw", KeyTheme{.draw = DrawStyle::fill}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.theme.isPlainStandard(), c.plain);
  }
}

TEST(KeyTheme, DropColorsClearsWhatEachChangedLookPartGoverns) {
  const KeyLook old{.background = "duo.nightsky",
                    .key = "17.sage",
                    .enter = "16.pink",
                    .text = KeyTextColor::auto_,
                    .pressed = "17.black",
                    .face = KeyFace::standard};
  // Copies the old look before editing it, so a row differs from old in the one part its lambda
  // changes and old stays usable as the first argument of dropColors().
  const auto changed = [&](auto change) {
    KeyLook look = old;
    change(look);
    return look;
  };
  // Builds the expected theme from everyColor by clearing the named fields; everything else must
  // survive. The enter and text rows both clear enterText, which depends on either part.
  const auto without = [](auto clear) {
    KeyTheme theme = everyColor;
    clear(theme);
    return theme;
  };
  const struct {
    const char* what;
    KeyLook next;
    KeyTheme expected;
  } cases[] = {
      {"nothing", old, everyColor},
      {"face", changed([](KeyLook& l) { l.face = KeyFace::heavy; }), everyColor},
      {"background", changed([](KeyLook& l) { l.background.reset(); }),
       without([](KeyTheme& t) { t.plate.reset(); })},
      {"key", changed([](KeyLook& l) { l.key = "17.white"; }), without([](KeyTheme& t) {
         t.key.reset();
         t.function.reset();
       })},
      {"enter", changed([](KeyLook& l) { l.enter.reset(); }), without([](KeyTheme& t) {
         t.enter.reset();
         t.enterText.reset();
       })},
      {"text", changed([](KeyLook& l) { l.text = KeyTextColor::white; }), without([](KeyTheme& t) {
         t.text.reset();
         t.enterText.reset();
       })},
      {"pressed", changed([](KeyLook& l) { l.pressed = "17.sage"; }),
       without([](KeyTheme& t) { t.pressed.reset(); })},
      {"every part", KeyLook{.text = KeyTextColor::black, .face = KeyFace::simple},
       KeyTheme{.shape = KeyShape::filled, .accent = "#808080", .face = KeyFace::mincho}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeyTheme theme = everyColor;
    // Works on a fresh copy because dropColors() edits the theme in place. The face row expects no
    // change at all, and in the last row shape, accent and the theme's own face outlive a change
    // of every part.
    theme.dropColors(old, c.next);
    EXPECT_EQ(theme, c.expected);
  }

  // Palette fields are never touched.
  KeyTheme palette = KeyTheme::forPalette("mori", DrawStyle::soft, KeyFace::maruGothic);
  // This theme has no colours to lose, so the comparison isolates palette, draw and face: a reset
  // of one of them would be the sole difference.
  palette.dropColors(old, KeyLook{});
  EXPECT_EQ(palette, KeyTheme::forPalette("mori", DrawStyle::soft, KeyFace::maruGothic));
}

} // namespace
} // namespace tessel
