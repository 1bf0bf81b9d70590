/*
 * Checks KeyTheme::resolve against expected values written out a second time, apart from the
 * resolver's own tables. Row turns a line of numbers into a ThemeFace, and expectFaces compares
 * the four faces of a result with four rows. The tests start with plain presets, then add colour
 * overrides, record-level values and the minimalWhite variants. The last ones cover the standard
 * style, single overrides, colours taken from the look, and palette looks.
 */
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TesselCore/look/KeyTheme.h"
#include "TesselCore/look/PaletteLook.h"

namespace tessel {
namespace {

// Marks an absent top and also a clear fill or border. Like accentMark it lies above 0xFFFFFF, so
// neither can be mistaken for a colour.
constexpr std::uint32_t none = 0xFFFFFFFF;
constexpr std::uint32_t accentMark = 0xFEFEFEFE;
// Repeats the resolver's constant, which sits in an unnamed namespace and cannot be reached from
// here; the two must change together.
constexpr LookRGB defaultAccent = LookRGB::fromHex(0xEAF20C);

LookRGB hex(std::uint32_t value) {
  return LookRGB::fromHex(value);
}

// Sets nothing but the style, so the overrides stay absent and resolve() takes the preset path for
// any style except standard.
KeyTheme themeOf(KeyStyle style) {
  KeyTheme theme;
  theme.style = style;
  return theme;
}

// One row of the preset face tables, written as the tables read: fill colour (accentMark for
// the accent, none with alpha 0 for clear) and alpha, top, label and alpha, highlight, border and
// alpha, border width, glow, glow radius.
struct Row {
  // Filled by position, in the same order as the resolver's FaceRow but flattened: colour and
  // alpha are separate numbers here, not a cell.
  std::uint32_t fill;
  double fillAlpha;
  std::uint32_t top;
  std::uint32_t text;
  double textAlpha;
  double highlight;
  std::uint32_t border;
  double borderAlpha;
  double borderWidth;
  double glow;
  double glowRadius;

  // Builds the expected face without calling the resolver's code, so a wrong number in either
  // table shows up as a mismatch.
  ThemeFace face(const LookRGB& accent) const {
    const auto color = [&](std::uint32_t rgb, double alpha) {
      // A clear cell ignores the alpha written beside it.
      if (rgb == none) {
        return ThemeColor::clear;
      }
      return ThemeColor{rgb == accentMark ? accent : hex(rgb), alpha};
    };
    ThemeFace f;
    f.fill = color(fill, fillAlpha);
    if (top != none) {
      f.top = hex(top);
    }
    f.text = color(text, textAlpha);
    f.highlight = highlight;
    f.border = color(border, borderAlpha);
    f.borderWidth = borderWidth;
    f.glow = glow;
    f.glowRadius = glowRadius;
    return f;
  }
};

constexpr std::uint32_t A = accentMark;
constexpr std::uint32_t C = none; // clear

// The rows of presetCases are also picked by position further down: index 0 must stay glass and
// index 5 neonEdge.
struct PresetCase {
  KeyStyle style;
  Row key, function, enter, pressed;
};

// The preset faces of the seven styles without variants.
const PresetCase presetCases[] = {
    {KeyStyle::glass,
     {0xFFFFFF, 0.16, none, 0xFFFFFF, 1, 0.3, 0xFFFFFF, 0.08, 0.5, 0, 0},
     {0x000000, 0.22, none, 0xFFFFFF, 0.86, 0.3, 0xFFFFFF, 0.08, 0.5, 0, 0},
     {A, 1, none, 0x1B1C00, 1, 0.55, C, 0, 0, 0.38, 9},
     {0xFFFFFF, 0.85, none, 0x141414, 1, 0.3, C, 0, 0, 0, 0}},
    {KeyStyle::porcelain,
     {0xF0EADF, 1, 0xFFFDF8, 0x23211C, 1, 1.0, C, 0, 0, 0, 0},
     {0xCFC6B3, 1, 0xDFD7C6, 0x3A362E, 1, 0.6, C, 0, 0, 0, 0},
     {0x222224, 1, 0x3A3A3C, 0xF3EEE3, 1, 0, C, 0, 0, 0, 0},
     {0xE2D9C7, 1, none, 0x23211C, 1, 0, C, 0, 0, 0, 0}},
    {KeyStyle::charcoal,
     {0x35363A, 1, 0x45464B, 0xFFFFFF, 1, 0.14, C, 0, 0, 0, 0},
     {0x26272A, 1, 0x2E2F33, 0xFFFFFF, 0.86, 0.1, C, 0, 0, 0, 0},
     {0xD9D1C0, 1, 0xF3EEE3, 0x1C1D20, 1, 0, C, 0, 0, 0, 0},
     {0x5C5D62, 1, none, 0xFFFFFF, 1, 0.14, C, 0, 0, 0, 0}},
    {KeyStyle::smoke,
     {0x000000, 0.3, none, 0xFFFFFF, 1, 0.16, 0xFFFFFF, 0.05, 0.5, 0, 0},
     {0x000000, 0.44, none, 0xFFFFFF, 0.86, 0.12, 0xFFFFFF, 0.05, 0.5, 0, 0},
     {0xFFFFFF, 1, none, 0x141414, 1, 1.0, C, 0, 0, 0, 0},
     {0xFFFFFF, 0.85, none, 0x141414, 1, 0.3, C, 0, 0, 0, 0}},
    {KeyStyle::slab,
     {C, 0, none, 0xFFFFFF, 1, 0, C, 0, 0, 0, 0},
     {0x000000, 0.12, none, 0xFFFFFF, 0.86, 0, C, 0, 0, 0, 0},
     {A, 1, none, 0x1B1C00, 1, 0, C, 0, 0, 0, 0},
     {0xFFFFFF, 0.32, none, 0xFFFFFF, 1, 0, C, 0, 0, 0, 0}},
    {KeyStyle::neonEdge,
     {0x12151C, 1, none, 0xE9FBFF, 1, 0, A, 0.55, 1.0, 0.25, 5},
     {0x0E1016, 1, none, 0xE9FBFF, 0.75, 0, A, 0.55, 1.0, 0.25, 5},
     {0x12151C, 1, none, A, 1, 0, A, 1, 1.5, 0.6, 8},
     {A, 0.35, none, 0xFFFFFF, 1, 0, A, 1, 1.5, 0.7, 10}},
    {KeyStyle::glowReturn,
     {0xFFFFFF, 0.16, none, 0xFFFFFF, 1, 0.3, 0xFFFFFF, 0.08, 0.5, 0, 0},
     {0x000000, 0.22, none, 0xFFFFFF, 0.86, 0.3, 0xFFFFFF, 0.08, 0.5, 0, 0},
     {A, 1, none, 0x1B1C00, 1, 0.55, C, 0, 0, 0.55, 12},
     {0xFFFFFF, 0.85, none, 0x141414, 1, 0.3, C, 0, 0, 0, 0}},
};

// The accent passed in must be the one the theme is expected to resolve to, because it replaces
// the accentMark cells of the rows.
void expectFaces(const ResolvedTheme& t, const Row& key, const Row& function, const Row& enter,
                 const Row& pressed, const LookRGB& accent) {
  EXPECT_EQ(t.key, key.face(accent));
  EXPECT_EQ(t.function, function.face(accent));
  EXPECT_EQ(t.enter, enter.face(accent));
  EXPECT_EQ(t.pressed, pressed.face(accent));
}

// Runs the seven presets through both appearances and all three shapes. The expected faces stay
// the same throughout, since only minimalWhite picks its faces by variant or shape.
TEST(KeyThemeResolveTest, PlainPresetsAreTheirTableRows) {
  for (const PresetCase& c : presetCases) {
    for (bool dark : {false, true}) {
      for (KeyShape shape : {KeyShape::filled, KeyShape::lines, KeyShape::letters}) {
        SCOPED_TRACE(std::string(toRaw(c.style)) + (dark ? " dark " : " light ") +
                     std::string(toRaw(shape)));
        KeyTheme theme = themeOf(c.style);
        theme.shape = shape;
        const ResolvedTheme t = theme.resolve(KeyLook{}, dark);
        expectFaces(t, c.key, c.function, c.enter, c.pressed, defaultAccent);
        EXPECT_EQ(t.shape, shape);
        // No accent was stored, yet the result carries the default one; a standard theme would
        // leave it absent.
        EXPECT_EQ(t.accent, defaultAccent);
        EXPECT_FALSE(t.plateCard);
        const bool neon = c.style == KeyStyle::neonEdge;
        // neonEdge supplies its own plate when none is chosen. The other six leave it absent, and
        // the appearance then decides isDark.
        EXPECT_EQ(t.plate, neon ? std::optional(hex(0x0B0D12)) : std::nullopt);
        EXPECT_EQ(t.isDark, neon || dark);
        EXPECT_EQ(t.barText, neon ? hex(0xE9FBFF) : dark ? LookRGB::white : hex(0x141414));
        // These members stay empty for a style theme; nothing on the preset path sets them.
        EXPECT_FALSE(t.draw || t.paletteID || t.space || t.delete_ || t.pressedFunction ||
                     t.pressedEnter || t.pressedSpace || t.pressedDelete || t.plateFill ||
                     t.texture || t.guideKey || t.guideFunction);
      }
    }
  }
}

TEST(KeyThemeResolveTest, PresetsWithPlateKeyEnterTextAndAccent) {
  // A dark plate, a light translucent key, a return key, a label colour and an accent: the
  // overrides replace fills, tops and labels and leave the other preset cells alone.
  const LookRGB plate = hex(0x3A3F4A);
  // A light key colour, so the derived function and pressed fills are mixed with black, not white.
  const LookRGB key = hex(0xF0E6D2);
  // The last two digits of "F0E6D2CC" are the alpha: 0xCC is 204, and 204 / 255 is 0.8.
  const double keyAlpha = 204.0 / 255;
  const LookRGB enter = hex(0x2E7D32);
  const LookRGB text = hex(0x202020);
  const LookRGB accent = hex(0xFF6F00);
  const LookRGB function = key.mixed(LookRGB::black, 0.14);
  // Equal to the function colour because a light key uses 0.14 for both; a dark key would give two
  // different fills.
  const LookRGB pressed = key.mixed(LookRGB::black, 0.14);
  for (const PresetCase& c : presetCases) {
    for (bool dark : {false, true}) {
      for (KeyShape shape : {KeyShape::filled, KeyShape::lines, KeyShape::letters}) {
        SCOPED_TRACE(std::string(toRaw(c.style)) + (dark ? " dark " : " light ") +
                     std::string(toRaw(shape)));
        KeyTheme theme = themeOf(c.style);
        theme.shape = shape;
        theme.plate = "3A3F4A80"; // the plate's alpha is dropped
        theme.key = "F0E6D2CC";
        theme.enter = "2E7D32";
        theme.text = "202020";
        theme.accent = "FF6F00";
        const ResolvedTheme t = theme.resolve(KeyLook{}, dark);

        // Starts from the preset row and changes only what the overrides touch, so a lost
        // highlight, border or glow would fail the comparison.
        ThemeFace expectedKey = c.key.face(accent);
        expectedKey.fill = {key, keyAlpha};
        expectedKey.top.reset();
        expectedKey.text = {text, 1};
        ThemeFace expectedFunction = c.function.face(accent);
        // The derived function fill keeps the key's alpha of 0.8, while the derived pressed fill
        // further down is opaque.
        expectedFunction.fill = {function, keyAlpha};
        expectedFunction.top.reset();
        expectedFunction.text = {text, 1};
        // The glow stays as in the preset although an enter colour is given, because the theme
        // sets an accent as well.
        ThemeFace expectedEnter = c.enter.face(accent);
        expectedEnter.fill = {enter, 1};
        expectedEnter.top.reset();
        expectedEnter.text = {enter.ink(), 1}; // the label colour never reaches the return key
        ThemeFace expectedPressed = c.pressed.face(accent);
        expectedPressed.fill = {pressed, 1};
        expectedPressed.text = {text, 1};
        EXPECT_EQ(t.key, expectedKey);
        EXPECT_EQ(t.function, expectedFunction);
        EXPECT_EQ(t.enter, expectedEnter);
        EXPECT_EQ(t.pressed, expectedPressed);

        EXPECT_EQ(t.plate, plate);
        EXPECT_EQ(t.plateCard, cardPlate(c.style));
        // The plate is below the presets' luminance limit, so the result is dark in either
        // appearance; neonEdge would be dark without it.
        EXPECT_TRUE(t.isDark);
        EXPECT_EQ(t.barText, c.style == KeyStyle::neonEdge ? hex(0xE9FBFF) : LookRGB::white);
        EXPECT_EQ(t.accent, accent);
      }
    }
  }
}

// Covers the values that belong to the whole keyboard and not to one face. The themes carry no
// overrides, so whatever differs between the cases comes from the style alone.
TEST(KeyThemeResolveTest, RecordLevelValues) {
  const ThemeShadow raised{LookRGB::black, 0.35, 3, 2, 0, 0};
  struct Case {
    KeyStyle style;
    ThemeShadow shadow;
    double corner;
    std::optional<ThemeBoard> board;
    std::optional<ThemeColor> line;
    bool pulse;
  };
  const ThemeBoard porcelain{{hex(0xCFC7B6), 1},
                             hex(0xF3EEE3),
                             1.0,
                             ThemeColor::clear,
                             {LookRGB::black, 0.45, 12, 8, 0, 0},
                             5,
                             14};
  const ThemeBoard charcoal{{hex(0x1C1D20), 1},
                            hex(0x3A3B3F),
                            0.22,
                            ThemeColor::clear,
                            {LookRGB::black, 0.55, 12, 8, 0, 0},
                            5,
                            14};
  const ThemeBoard slab{ThemeColor::white(0.14),
                        std::nullopt,
                        0.4,
                        ThemeColor::white(0.12),
                        {LookRGB::black, 0.45, 10, 6, 0, 0},
                        0,
                        14};
  // minimalWhite has no shape here and so counts as filled: rounded at 0.18 and without a line
  // colour. Its lines shape is covered by the variant test below.
  const Case cases[] = {
      {KeyStyle::glass, raised, 0.22, std::nullopt, std::nullopt, false},
      {KeyStyle::porcelain,
       {hex(0x3C321E), 0.28, 0, 1.5, 0, 0},
       0.22,
       porcelain,
       std::nullopt,
       false},
      {KeyStyle::charcoal,
       {LookRGB::black, 0.5, 0, 1.5, 0, 0},
       0.22,
       charcoal,
       std::nullopt,
       false},
      {KeyStyle::smoke, ThemeShadow::none, 0.22, std::nullopt, std::nullopt, false},
      {KeyStyle::slab, ThemeShadow::none, 0, slab, ThemeColor::white(0.14), false},
      {KeyStyle::neonEdge, ThemeShadow::none, 0.2, std::nullopt, std::nullopt, false},
      {KeyStyle::minimalWhite, ThemeShadow::none, 0.18, std::nullopt, std::nullopt, false},
      {KeyStyle::glowReturn, raised, 0.22, std::nullopt, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(toRaw(c.style)));
    // The light appearance is enough, because only the minimalWhite line colour depends on the
    // variant among these values.
    const ResolvedTheme t = themeOf(c.style).resolve(KeyLook{}, false);
    EXPECT_EQ(t.shadow, c.shadow);
    EXPECT_EQ(t.cornerRatio, c.corner);
    EXPECT_EQ(t.board, c.board);
    EXPECT_EQ(t.line, c.line);
    EXPECT_EQ(t.pulse, c.pulse);
  }
}

struct MinimalCase {
  // Chooses the plate as well as the rows: the test sets a mid-grey plate for the dark variant and
  // none for the light one.
  bool darkVariant;
  KeyShape shape;
  Row key, function, enter, pressed;
};

const MinimalCase minimalCases[] = {
    {false,
     KeyShape::filled,
     {0xFFFFFF, 1, none, 0x141414, 1, 0, 0x000000, 0.08, 0.5, 0, 0},
     {0xEFEFEC, 1, none, 0x141414, 1, 0, 0x000000, 0.08, 0.5, 0, 0},
     {0x141414, 1, none, 0xFFFFFF, 1, 0, C, 0, 0, 0, 0},
     {0xE2E2DE, 1, none, 0x141414, 1, 0, C, 0, 0, 0, 0}},
    {true,
     KeyShape::filled,
     {0x262626, 1, none, 0xF2F2F2, 1, 0, 0xFFFFFF, 0.08, 0.5, 0, 0},
     {0x1E1E1E, 1, none, 0xF2F2F2, 1, 0, 0xFFFFFF, 0.08, 0.5, 0, 0},
     {0xF2F2F2, 1, none, 0x141414, 1, 0, C, 0, 0, 0, 0},
     {0x3A3A3A, 1, none, 0xF2F2F2, 1, 0, C, 0, 0, 0, 0}},
    {false,
     KeyShape::lines,
     {C, 0, none, 0x141414, 1, 0, C, 0, 0, 0, 0},
     {C, 0, none, 0x141414, 1, 0, C, 0, 0, 0, 0},
     {C, 0, none, 0x141414, 1, 0, C, 0, 0, 0, 0},
     {0x000000, 0.06, none, 0x141414, 1, 0, C, 0, 0, 0, 0}},
    {true,
     KeyShape::lines,
     {C, 0, none, 0xF2F2F2, 1, 0, C, 0, 0, 0, 0},
     {C, 0, none, 0xF2F2F2, 1, 0, C, 0, 0, 0, 0},
     {C, 0, none, 0xF2F2F2, 1, 0, C, 0, 0, 0, 0},
     {0xFFFFFF, 0.08, none, 0xF2F2F2, 1, 0, C, 0, 0, 0, 0}},
    {false,
     KeyShape::letters,
     {C, 0, none, 0x141414, 1, 0, C, 0, 0, 0, 0},
     {C, 0, none, 0xA5A39D, 1, 0, C, 0, 0, 0, 0},
     {C, 0, none, 0xF77E39, 1, 0, C, 0, 0, 0, 0},
     {0x000000, 0.06, none, 0x141414, 1, 0, C, 0, 0, 0, 0}},
    {true,
     KeyShape::letters,
     {C, 0, none, 0xF2F2F2, 1, 0, C, 0, 0, 0, 0},
     {C, 0, none, 0x8A8A86, 1, 0, C, 0, 0, 0, 0},
     {C, 0, none, 0xF77E39, 1, 0, C, 0, 0, 0, 0},
     {0xFFFFFF, 0.08, none, 0xF2F2F2, 1, 0, C, 0, 0, 0, 0}},
};

TEST(KeyThemeResolveTest, MinimalWhiteVariantsFollowThePlateNotTheAppearance) {
  // 0x959595 has a luminance near 0.3: the dark rows; no plate: the light rows even when dark.
  for (const MinimalCase& c : minimalCases) {
    // Both appearances must give the same result, which shows that the plate alone selects the
    // variant.
    for (bool dark : {false, true}) {
      SCOPED_TRACE(std::string(toRaw(c.shape)) + (c.darkVariant ? " dark rows" : " light rows") +
                   (dark ? " dark" : " light"));
      KeyTheme theme = themeOf(KeyStyle::minimalWhite);
      theme.shape = c.shape;
      if (c.darkVariant) {
        theme.plate = "959595";
      }
      const ResolvedTheme t = theme.resolve(KeyLook{}, dark);
      expectFaces(t, c.key, c.function, c.enter, c.pressed, defaultAccent);
      EXPECT_EQ(t.isDark, c.darkVariant);
      // Without a stored plate the style's own near-white one is reported, but it does not count
      // as chosen.
      EXPECT_EQ(t.plate, c.darkVariant ? hex(0x959595) : hex(0xF7F7F5));
      // Holds for the dark cases too, where a plate was chosen: this style does not draw it as a
      // card.
      EXPECT_FALSE(t.plateCard);
      EXPECT_EQ(t.barText, c.darkVariant ? hex(0xF2F2F2) : hex(0x141414));
      // Square corners and a line colour come together, and only for the lines shape.
      EXPECT_EQ(t.cornerRatio, c.shape == KeyShape::lines ? 0 : 0.18);
      if (c.shape == KeyShape::lines) {
        EXPECT_EQ(t.line, (ThemeColor{hex(c.darkVariant ? 0x3A3A3A : 0xD8D6D0), 1}));
      } else {
        EXPECT_FALSE(t.line.has_value());
      }
    }
  }
}

// With nothing stored on either side the standard colours come through unchanged, and the
// appearance alone decides between the light and the dark set.
TEST(KeyThemeResolveTest, StandardThemeWithStandardLook) {
  const ResolvedTheme light = KeyTheme{}.resolve(KeyLook{}, false);
  EXPECT_EQ(light.key, ThemeFace::plain(ThemeColor{LookRGB::white, 1}, ThemeColor::black(1)));
  const ThemeColor function{{0.67, 0.69, 0.73}, 1};
  EXPECT_EQ(light.function, ThemeFace::plain(function, ThemeColor::black(1)));
  // The return key shares the function colours as long as nothing sets its own.
  EXPECT_EQ(light.enter, light.function);
  EXPECT_EQ(light.pressed,
            ThemeFace::plain(ThemeColor{{0.74, 0.76, 0.79}, 1}, ThemeColor::black(1)));
  EXPECT_FALSE(light.isDark);
  EXPECT_EQ(light.barText, LookRGB::black);
  // The standard style adds no preset values: no plate, board, corner ratio, accent or line.
  EXPECT_FALSE(light.plate || light.board || light.cornerRatio || light.accent || light.line);
  EXPECT_EQ(light.shadow, ThemeShadow::none);

  const ResolvedTheme dark = KeyTheme{}.resolve(KeyLook{}, true);
  EXPECT_EQ(dark.key, ThemeFace::plain(ThemeColor{{0.35, 0.35, 0.37}, 1}, ThemeColor::white(1)));
  EXPECT_EQ(dark.function,
            ThemeFace::plain(ThemeColor{{0.23, 0.23, 0.24}, 1}, ThemeColor::white(1)));
  EXPECT_EQ(dark.pressed,
            ThemeFace::plain(ThemeColor{{0.47, 0.47, 0.49}, 1}, ThemeColor::white(1)));
  EXPECT_TRUE(dark.isDark);
  EXPECT_EQ(dark.barText, LookRGB::white);
}

// The function colour carries over to the return key, with the ink of that blue as the label on
// both, while the character keys keep their white fill.
TEST(KeyThemeResolveTest, StandardFunctionColourAlsoColoursReturn) {
  KeyTheme theme;
  theme.function = "3478F6";
  const ResolvedTheme t = theme.resolve(KeyLook{}, false);
  const LookRGB blue = hex(0x3478F6);
  EXPECT_EQ(t.function, ThemeFace::plain({blue, 1}, {blue.ink(), 1}));
  EXPECT_EQ(t.enter, t.function);
  EXPECT_EQ(t.key, ThemeFace::plain({LookRGB::white, 1}, ThemeColor::black(1)));
}

// The same grey plate lies between the two darkness limits, so the two styles must disagree about
// it. The appearance passed in is the opposite of the expected result each time, which shows that
// the plate decides.
TEST(KeyThemeResolveTest, MidPlateIsLightForStandardAndDarkForGlass) {
  const LookRGB plate = hex(0x808080);
  // Guards the premise: outside 0.18 to 0.45 both styles would agree and the test would prove
  // nothing.
  ASSERT_GT(plate.luminance(), 0.18);
  ASSERT_LT(plate.luminance(), 0.45);
  KeyTheme theme;
  theme.plate = "808080";
  const ResolvedTheme standard = theme.resolve(KeyLook{}, true);
  EXPECT_FALSE(standard.isDark);
  // With a plate and no key colour, the standard style derives the key fill from the plate, mixed
  // with white at 0.6.
  EXPECT_EQ(standard.key.fill.rgb, plate.mixed(LookRGB::white, 0.6));
  EXPECT_EQ(standard.plate, plate);

  theme.style = KeyStyle::glass;
  const ResolvedTheme glass = theme.resolve(KeyLook{}, false);
  EXPECT_TRUE(glass.isDark);
  EXPECT_EQ(glass.barText, LookRGB::white);
  EXPECT_TRUE(glass.plateCard);
}

// The expected rows are built with the custom accent, so a cell that still used the default would
// fail.
TEST(KeyThemeResolveTest, NeonEdgeAccentReachesEveryAccentCell) {
  KeyTheme theme = themeOf(KeyStyle::neonEdge);
  theme.accent = "#FF0080";
  const LookRGB accent = hex(0xFF0080);
  // Row 5 of presetCases is neonEdge.
  const PresetCase& neon = presetCases[5];
  for (bool dark : {false, true}) {
    const ResolvedTheme t = theme.resolve(KeyLook{}, dark);
    expectFaces(t, neon.key, neon.function, neon.enter, neon.pressed, accent);
    // The accent takes the alpha of its cell: 0.55 on the key border and 0.35 in the pressed fill.
    EXPECT_EQ(t.key.border, (ThemeColor{accent, 0.55}));
    EXPECT_EQ(t.pressed.fill, (ThemeColor{accent, 0.35}));
    EXPECT_TRUE(t.isDark);
    EXPECT_EQ(t.accent, accent);
  }
}

// Follows the three outcomes for the return glow: an enter colour alone removes it, an accent
// beside it brings it back, and glowReturn keeps it without an accent.
TEST(KeyThemeResolveTest, ReturnGlowAfterAnEnterColour) {
  const LookRGB green = hex(0x22AA55);
  KeyTheme glass = themeOf(KeyStyle::glass);
  glass.enter = "22AA55";
  ResolvedTheme t = glass.resolve(KeyLook{}, false);
  EXPECT_EQ(t.enter.fill, (ThemeColor{green, 1}));
  EXPECT_EQ(t.enter.text, (ThemeColor{green.ink(), 1}));
  EXPECT_EQ(t.enter.glow, 0);
  // Only the glow strength goes to 0; the radius and highlight remain those of the glass preset.
  EXPECT_EQ(t.enter.glowRadius, 9);
  EXPECT_EQ(t.enter.highlight, 0.55);

  glass.accent = "FF0000";
  EXPECT_EQ(glass.resolve(KeyLook{}, false).enter.glow, 0.38);

  KeyTheme glowReturn = themeOf(KeyStyle::glowReturn);
  glowReturn.enter = "22AA55";
  EXPECT_EQ(glowReturn.resolve(KeyLook{}, false).enter.glow, 0.55);
}

// A label colour without a key colour reaches the key and function labels only and leaves the
// fills alone.
TEST(KeyThemeResolveTest, PorcelainWithOnlyText) {
  KeyTheme theme = themeOf(KeyStyle::porcelain);
  theme.text = "11223380";
  const ResolvedTheme t = theme.resolve(KeyLook{}, false);
  const LookRGB text = hex(0x112233);
  // 0x80 is 128, so the key label is drawn at 128 / 255, about 0.5. The function label takes the
  // colour but keeps the preset's alpha, which is 1 for porcelain.
  EXPECT_EQ(t.key.text, (ThemeColor{text, 128.0 / 255}));
  EXPECT_EQ(t.function.text, (ThemeColor{text, 1}));
  EXPECT_EQ(t.pressed.text, (ThemeColor{hex(0x23211C), 1}));
  EXPECT_EQ(t.enter.text, (ThemeColor{hex(0xF3EEE3), 1}));
  EXPECT_EQ(t.key.fill, (ThemeColor{hex(0xF0EADF), 1}));
}

TEST(KeyThemeResolveTest, GlassWithADarkKey) {
  KeyTheme theme = themeOf(KeyStyle::glass);
  theme.key = "20304080";
  const ResolvedTheme t = theme.resolve(KeyLook{}, false);
  const LookRGB k = hex(0x203040);
  // The expected mixes below hold only on the dark branch, so the test stops here if the colour
  // does not count as dark.
  ASSERT_TRUE(k.isDark());
  const double alpha = 128.0 / 255;
  EXPECT_EQ(t.key.fill, (ThemeColor{k, alpha}));
  EXPECT_EQ(t.key.text, (ThemeColor{k.ink(), 1}));
  const LookRGB function = k.mixed(LookRGB::white, 0.12);
  EXPECT_EQ(t.function.fill, (ThemeColor{function, alpha}));
  // The label is the ink of the lightened function colour, not of the key colour it was derived
  // from.
  EXPECT_EQ(t.function.text, (ThemeColor{function.ink(), 1}));
  EXPECT_EQ(t.pressed.fill, (ThemeColor{k.mixed(LookRGB::white, 0.3), 1}));
  EXPECT_EQ(t.pressed.text, (ThemeColor{k.ink(), 1}));
  // The key colour has no effect on the return key, which stays the glass row with the default
  // accent.
  EXPECT_EQ(t.enter, presetCases[0].enter.face(defaultAccent));
  // Other fields keep the preset: highlight and border of the key face.
  EXPECT_EQ(t.key.highlight, 0.3);
  EXPECT_EQ(t.key.border, ThemeColor::white(0.08));
}

TEST(KeyThemeResolveTest, LookColoursFillInWhereTheThemeHasNone) {
  // Takes whichever body colour is listed first, so the test does not depend on a particular id.
  const BodyColor& body = KeyLook::colors().front();
  KeyLook look;
  look.key = body.id;
  look.text = KeyTextColor::white;
  look.face = KeyFace::maruGothic;
  KeyTheme theme = themeOf(KeyStyle::charcoal);
  // Set only to lose: the result must show the look's face, not this one.
  theme.face = KeyFace::heavy;
  const ResolvedTheme t = theme.resolve(look, false);
  EXPECT_EQ(t.key.fill, (ThemeColor{body.rgb, 1}));
  // The look's white label replaces the ink that the key fill would otherwise have picked.
  EXPECT_EQ(t.key.text, ThemeColor::white(1));
  EXPECT_EQ(t.face, KeyFace::maruGothic);

  // An unreadable theme colour must behave like a missing one and let the look's key colour
  // through.
  theme.key = "not a colour";
  EXPECT_EQ(theme.resolve(look, false).key.fill, (ThemeColor{body.rgb, 1}));
}

// Shows that naming a palette or a draw style is enough to leave the style path, whatever else the
// theme holds.
TEST(KeyThemeResolveTest, PaletteLooksGoToThePaletteLook) {
  KeyLook look;
  look.face = KeyFace::heavy;
  // The style, key colour and face set here must all be ignored. The unknown palette id resolves
  // to the fallback palette, the missing draw style to fill, and the face comes from the look.
  KeyTheme theme = themeOf(KeyStyle::neonEdge);
  theme.palette = "no-such-palette";
  theme.key = "FF0000";
  theme.face = KeyFace::maruGothic;
  EXPECT_EQ(theme.resolve(look, true),
            PaletteLook::resolve(Palette::fallback(), DrawStyle::fill, KeyFace::heavy));
  // A draw style without a palette still makes a palette look, on the fallback palette and with
  // its own draw style kept.
  KeyTheme drawn;
  drawn.draw = DrawStyle::glow;
  EXPECT_EQ(drawn.resolve(look, false),
            PaletteLook::resolve(Palette::fallback(), DrawStyle::glow, KeyFace::heavy));
}

} // namespace
} // namespace tessel
