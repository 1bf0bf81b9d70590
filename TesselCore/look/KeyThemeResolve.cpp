// Theme resolution: a stored key theme and the user's key look turned into the drawn appearance.

#include <array>
#include <optional>

#include "TesselCore/look/KeyTheme.h"
#include "TesselCore/look/PaletteLook.h"
#include "TesselCore/look/ResolvedLook.h"
#include "TesselCore/look/ResolvedTheme.h"
#include "TesselCore/look/StandardKeyColors.h"
#include "TesselCore/look/ThemeColor.h"

namespace tessel {

namespace {

// Stands in for a missing or unreadable accent in the presets only; the standard style leaves its
// accent absent instead.
constexpr LookRGB defaultAccent = LookRGB::fromHex(0xEAF20C);
constexpr LookRGB neonPlate = LookRGB::fromHex(0x0B0D12);
constexpr LookRGB minimalPlate = LookRGB::fromHex(0xF7F7F5);
constexpr LookRGB neonBar = LookRGB::fromHex(0xE9FBFF);
constexpr LookRGB darkBar = LookRGB::fromHex(0xF2F2F2);
constexpr LookRGB lightBar = LookRGB::fromHex(0x141414);
// Limit for the presets, compared with a strict less-than. The standard style asks
// LookRGB::isDark() instead, so a mid-grey plate such as 0x808080 counts as dark under glass but
// as light under the standard style.
constexpr double darkPlateLuminance = 0.45;
constexpr double functionFromDarkKey = 0.12;  // toward white
constexpr double functionFromLightKey = 0.14; // toward black
constexpr double pressedFromDarkKey = 0.3;    // toward white
constexpr double pressedFromLightKey = 0.14;  // toward black

// One colour cell of a preset: RRGGBB and alpha, or the accent at an alpha, or clear.
struct Cell {
  // Ignored when accent is set, which is why acc() can pass 0 here.
  std::uint32_t rgb = 0;
  double alpha = 0;
  bool accent = false;

  ThemeColor color(const LookRGB& accentColor) const {
    return {accent ? accentColor : LookRGB::fromHex(rgb), alpha};
  }
};

// Black at alpha 0, the same value as ThemeColor::clear.
constexpr Cell clear{0, 0};
constexpr Cell acc(double alpha) {
  return {0, alpha, true};
}
// Lies outside the 24-bit colour range, so it cannot clash with a real top colour, black included.
constexpr std::uint32_t noTop = 0xFFFFFFFF;

// One row of a face table: fill, top (noTop: absent), label, highlight, border, borderWidth,
// glow, glowRadius.
struct FaceRow {
  // The tables below fill these fields by position, and several neighbours are plain doubles.
  // Reordering them would still compile but would move the numbers to the wrong property.
  Cell fill;
  std::uint32_t top;
  Cell text;
  double highlight;
  Cell border;
  double borderWidth;
  double glow;
  double glowRadius;

  // Turns the row into a drawable face. The accent is passed in at this point because the rows are
  // compile-time constants while the accent depends on the theme; a noTop row leaves top absent.
  ThemeFace face(const LookRGB& accentColor) const {
    ThemeFace f;
    f.fill = fill.color(accentColor);
    if (top != noTop) {
      f.top = LookRGB::fromHex(top);
    }
    f.text = text.color(accentColor);
    f.highlight = highlight;
    f.border = border.color(accentColor);
    f.borderWidth = borderWidth;
    f.glow = glow;
    f.glowRadius = glowRadius;
    return f;
  }
};

// The four faces of one preset form: key, function, enter, pressed.
struct PresetFaces {
  // Also filled by position, so the order key, function, enter, pressed must match the tables.
  FaceRow key, function, enter, pressed;
};

// glass, porcelain, charcoal, smoke, slab, neonEdge, glowReturn.
constexpr FaceRow glassKey{
    {0xFFFFFF, 0.16}, noTop, {0xFFFFFF, 1}, 0.3, {0xFFFFFF, 0.08}, 0.5, 0, 0};
constexpr FaceRow glassFunction{
    {0x000000, 0.22}, noTop, {0xFFFFFF, 0.86}, 0.3, {0xFFFFFF, 0.08}, 0.5, 0, 0};
constexpr FaceRow glassPressed{{0xFFFFFF, 0.85}, noTop, {0x141414, 1}, 0.3, clear, 0, 0, 0};

// Only the return key takes the accent here, as an opaque fill under a fixed dark label.
constexpr PresetFaces glassFaces{
    glassKey, glassFunction, {acc(1), noTop, {0x1B1C00, 1}, 0.55, clear, 0, 0.38, 9}, glassPressed};
constexpr PresetFaces porcelainFaces{{{0xF0EADF, 1}, 0xFFFDF8, {0x23211C, 1}, 1.0, clear, 0, 0, 0},
                                     {{0xCFC6B3, 1}, 0xDFD7C6, {0x3A362E, 1}, 0.6, clear, 0, 0, 0},
                                     {{0x222224, 1}, 0x3A3A3C, {0xF3EEE3, 1}, 0, clear, 0, 0, 0},
                                     {{0xE2D9C7, 1}, noTop, {0x23211C, 1}, 0, clear, 0, 0, 0}};
constexpr PresetFaces charcoalFaces{
    {{0x35363A, 1}, 0x45464B, {0xFFFFFF, 1}, 0.14, clear, 0, 0, 0},
    {{0x26272A, 1}, 0x2E2F33, {0xFFFFFF, 0.86}, 0.1, clear, 0, 0, 0},
    {{0xD9D1C0, 1}, 0xF3EEE3, {0x1C1D20, 1}, 0, clear, 0, 0, 0},
    {{0x5C5D62, 1}, noTop, {0xFFFFFF, 1}, 0.14, clear, 0, 0, 0}};
constexpr PresetFaces smokeFaces{
    {{0x000000, 0.3}, noTop, {0xFFFFFF, 1}, 0.16, {0xFFFFFF, 0.05}, 0.5, 0, 0},
    {{0x000000, 0.44}, noTop, {0xFFFFFF, 0.86}, 0.12, {0xFFFFFF, 0.05}, 0.5, 0, 0},
    {{0xFFFFFF, 1}, noTop, {0x141414, 1}, 1.0, clear, 0, 0, 0},
    {{0xFFFFFF, 0.85}, noTop, {0x141414, 1}, 0.3, clear, 0, 0, 0}};
constexpr PresetFaces slabFaces{{clear, noTop, {0xFFFFFF, 1}, 0, clear, 0, 0, 0},
                                {{0x000000, 0.12}, noTop, {0xFFFFFF, 0.86}, 0, clear, 0, 0, 0},
                                {acc(1), noTop, {0x1B1C00, 1}, 0, clear, 0, 0, 0},
                                {{0xFFFFFF, 0.32}, noTop, {0xFFFFFF, 1}, 0, clear, 0, 0, 0}};
// The accent reaches the borders of all four faces, the return label and, at alpha 0.35, the
// pressed fill. The key and function fills stay fixed.
constexpr PresetFaces neonFaces{
    {{0x12151C, 1}, noTop, {0xE9FBFF, 1}, 0, acc(0.55), 1.0, 0.25, 5},
    {{0x0E1016, 1}, noTop, {0xE9FBFF, 0.75}, 0, acc(0.55), 1.0, 0.25, 5},
    {{0x12151C, 1}, noTop, acc(1), 0, acc(1), 1.5, 0.6, 8},
    {acc(0.35), noTop, {0xFFFFFF, 1}, 0, acc(1), 1.5, 0.7, 10}};
// Shares three faces with glass. The return key differs only in its stronger glow, 0.55 at radius
// 12 against 0.38 at radius 9; applyRecord adds the pulse.
constexpr PresetFaces glowReturnFaces{glassKey,
                                      glassFunction,
                                      {acc(1), noTop, {0x1B1C00, 1}, 0.55, clear, 0, 0.55, 12},
                                      glassPressed};

// minimalWhite by variant (light, dark) and shape (filled, lines, letters).
constexpr FaceRow mwLineKey(std::uint32_t label) {
  // A key that is nothing but its label: no fill, border or glow. Used for the lines and letters
  // shapes, where only the pressed face has a fill.
  return {clear, noTop, {label, 1}, 0, clear, 0, 0, 0};
}
// Indexed by variant and then by the numeric value of KeyShape, so filled, lines and letters must
// keep the values 0, 1 and 2. The rows hold no accent cell, so an accent leaves these faces
// unchanged.
constexpr PresetFaces minimalFaces[2][3] = {
    {
        {{{0xFFFFFF, 1}, noTop, {0x141414, 1}, 0, {0x000000, 0.08}, 0.5, 0, 0},
         {{0xEFEFEC, 1}, noTop, {0x141414, 1}, 0, {0x000000, 0.08}, 0.5, 0, 0},
         {{0x141414, 1}, noTop, {0xFFFFFF, 1}, 0, clear, 0, 0, 0},
         {{0xE2E2DE, 1}, noTop, {0x141414, 1}, 0, clear, 0, 0, 0}},
        {mwLineKey(0x141414),
         mwLineKey(0x141414),
         mwLineKey(0x141414),
         {{0x000000, 0.06}, noTop, {0x141414, 1}, 0, clear, 0, 0, 0}},
        {mwLineKey(0x141414),
         mwLineKey(0xA5A39D),
         mwLineKey(0xF77E39),
         {{0x000000, 0.06}, noTop, {0x141414, 1}, 0, clear, 0, 0, 0}},
    },
    {
        {{{0x262626, 1}, noTop, {0xF2F2F2, 1}, 0, {0xFFFFFF, 0.08}, 0.5, 0, 0},
         {{0x1E1E1E, 1}, noTop, {0xF2F2F2, 1}, 0, {0xFFFFFF, 0.08}, 0.5, 0, 0},
         {{0xF2F2F2, 1}, noTop, {0x141414, 1}, 0, clear, 0, 0, 0},
         {{0x3A3A3A, 1}, noTop, {0xF2F2F2, 1}, 0, clear, 0, 0, 0}},
        {mwLineKey(0xF2F2F2),
         mwLineKey(0xF2F2F2),
         mwLineKey(0xF2F2F2),
         {{0xFFFFFF, 0.08}, noTop, {0xF2F2F2, 1}, 0, clear, 0, 0, 0}},
        {mwLineKey(0xF2F2F2),
         mwLineKey(0x8A8A86),
         mwLineKey(0xF77E39),
         {{0xFFFFFF, 0.08}, noTop, {0xF2F2F2, 1}, 0, clear, 0, 0, 0}},
    },
};

// A shadow cell: colour, opacity, radius, offsetY.
constexpr ThemeShadow shadowOf(std::uint32_t rgb, double opacity, double radius, double offsetY) {
  return {LookRGB::fromHex(rgb), opacity, radius, offsetY, 0, 0};
}

constexpr ThemeBoard porcelainBoard{{LookRGB::fromHex(0xCFC7B6), 1},
                                    LookRGB::fromHex(0xF3EEE3),
                                    1.0,
                                    ThemeColor::clear,
                                    shadowOf(0x000000, 0.45, 12, 8),
                                    5,
                                    14};
constexpr ThemeBoard charcoalBoard{{LookRGB::fromHex(0x1C1D20), 1},
                                   LookRGB::fromHex(0x3A3B3F),
                                   0.22,
                                   ThemeColor::clear,
                                   shadowOf(0x000000, 0.55, 12, 8),
                                   5,
                                   14};
constexpr ThemeBoard slabBoard{ThemeColor::white(0.14),
                               std::nullopt,
                               0.4,
                               ThemeColor::white(0.12),
                               shadowOf(0x000000, 0.45, 10, 6),
                               0,
                               14};

// The eight inputs of a style theme.
struct Inputs {
  // Plate and accent are held without alpha, while the key, label and pressed colours keep theirs.
  // An empty member means that neither source gave a usable colour.
  std::optional<LookRGB> plate;
  std::optional<ThemeColor> key, function, enter, text, enterText, pressed;
  std::optional<LookRGB> accent;
};

// Absent and unreadable texts both give no colour, so a bad override falls through to the look
// just like a missing one.
std::optional<ThemeColor> parsed(const std::optional<std::string>& text) {
  return text ? ThemeColor::fromHex(*text) : std::nullopt;
}

// Body colours carry no alpha of their own and become opaque; an absent or unknown id gives no
// colour.
std::optional<ThemeColor> lookColor(const std::optional<std::string>& id) {
  const std::optional<BodyColor> body = KeyLook::colorNamed(id);
  return body ? std::optional<ThemeColor>(ThemeColor{body->rgb, 1}) : std::nullopt;
}

std::optional<LookRGB> rgbOf(const std::optional<ThemeColor>& color) {
  return color ? std::optional<LookRGB>(color->rgb) : std::nullopt;
}

// Merges both sources part by part, the theme's readable colour first and the look's second. A
// theme with only a key colour can therefore still take its plate from the look. Function,
// enterText and accent are read from the theme alone.
Inputs inputsOf(const KeyTheme& theme, const KeyLook& look) {
  Inputs in;
  const auto either = [](std::optional<ThemeColor> own, std::optional<ThemeColor> fallback) {
    return own ? own : fallback;
  };
  in.plate = rgbOf(either(parsed(theme.plate), lookColor(look.background)));
  in.key = either(parsed(theme.key), lookColor(look.key));
  in.function = parsed(theme.function);
  in.enter = either(parsed(theme.enter), lookColor(look.enter));
  in.text = parsed(theme.text);
  // The look's text setting need not name a colour; then in.text stays empty and the label is
  // chosen later by the preset or by the fill.
  if (!in.text) {
    if (const std::optional<LookRGB> lookText = rgb(look.text)) {
      in.text = ThemeColor{*lookText, 1};
    }
  }
  in.enterText = parsed(theme.enterText);
  in.pressed = either(parsed(theme.pressed), lookColor(look.pressed));
  in.accent = rgbOf(parsed(theme.accent));
  return in;
}

ThemeColor opaque(const LookRGB& color) {
  return {color, 1};
}

// Sets what both paths share. The face comes from the look even when the theme carries one, and an
// absent shape becomes filled. Later preset steps read style and shape from the result, so this
// has to run first.
ResolvedTheme commonFields(const KeyTheme& theme, const KeyLook& look) {
  ResolvedTheme r;
  r.style = theme.style;
  r.shape = theme.shape.value_or(KeyShape::filled);
  r.face = look.face;
  return r;
}

// Lets ResolvedLook work out the whole set of colours from the few given, then wraps them as plain
// opaque faces. Alpha is dropped on the way in, so a key of "20304080" is drawn solid here, though
// a preset would keep it translucent.
ResolvedTheme resolveStandard(const KeyTheme& theme, const KeyLook& look, const Inputs& in,
                              bool dark) {
  const ResolvedLook colors =
      ResolvedLook::resolve({in.plate, rgbOf(in.key), rgbOf(in.function), rgbOf(in.enter),
                             rgbOf(in.pressed), rgbOf(in.text)},
                            dark);
  ResolvedTheme r = commonFields(theme, look);
  r.key = ThemeFace::plain(opaque(colors.key), opaque(colors.keyText));
  r.function = ThemeFace::plain(opaque(colors.function), opaque(colors.functionText));
  // The return label is not among the values given to ResolvedLook, so it is applied afterwards
  // and keeps its alpha.
  r.enter = ThemeFace::plain(opaque(colors.enter),
                             in.enterText ? *in.enterText : opaque(colors.enterText));
  r.pressed = ThemeFace::plain(opaque(colors.pressed), opaque(colors.pressedText));
  r.plate = in.plate;
  r.plateCard = false;
  // A plate overrules the appearance: a light plate gives a light result even when dark is true.
  r.isDark = in.plate ? in.plate->isDark() : dark;
  r.barText = colors.barText;
  r.accent = in.accent;
  r.shadow = ThemeShadow::none;
  r.pulse = false;
  return r;
}

// Only minimalWhite depends on the variant and the shape; the other presets return the same faces
// for all shapes. The standard style never gets this far because resolve() sends it to
// resolveStandard. The reference is to a namespace-scope constant, so it stays valid.
const PresetFaces& presetFaces(KeyStyle style, bool minimalDark, KeyShape shape) {
  switch (style) {
  case KeyStyle::glass:
    return glassFaces;
  case KeyStyle::porcelain:
    return porcelainFaces;
  case KeyStyle::charcoal:
    return charcoalFaces;
  case KeyStyle::smoke:
    return smokeFaces;
  case KeyStyle::slab:
    return slabFaces;
  case KeyStyle::neonEdge:
    return neonFaces;
  case KeyStyle::glowReturn:
    return glowReturnFaces;
  case KeyStyle::minimalWhite:
  case KeyStyle::standard:
    break;
  }
  return minimalFaces[minimalDark ? 1 : 0][static_cast<int>(shape)];
}

// The record-level values of a preset: shadow, corner ratio, board, line and pulse.
void applyRecord(ResolvedTheme& r, bool minimalDark) {
  // Style and shape must already be set in r. Shadow and corner ratio get common defaults first,
  // so the cases below state only what differs.
  const ThemeShadow raised = shadowOf(0x000000, 0.35, 3, 2);
  r.shadow = ThemeShadow::none;
  r.cornerRatio = 0.22;
  switch (r.style) {
  case KeyStyle::glass:
    r.shadow = raised;
    break;
  case KeyStyle::glowReturn:
    r.shadow = raised;
    r.pulse = true;
    break;
  case KeyStyle::porcelain:
    r.shadow = shadowOf(0x3C321E, 0.28, 0, 1.5);
    r.board = porcelainBoard;
    break;
  case KeyStyle::charcoal:
    r.shadow = shadowOf(0x000000, 0.5, 0, 1.5);
    r.board = charcoalBoard;
    break;
  case KeyStyle::smoke:
    break;
  case KeyStyle::slab:
    r.cornerRatio = 0;
    r.board = slabBoard;
    r.line = ThemeColor::white(0.14);
    break;
  case KeyStyle::neonEdge:
    r.cornerRatio = 0.2;
    break;
  case KeyStyle::minimalWhite:
    // The lines shape has square corners and is the only minimalWhite shape with a line colour,
    // picked by the variant.
    r.cornerRatio = r.shape == KeyShape::lines ? 0 : 0.18;
    if (r.shape == KeyShape::lines) {
      r.line = opaque(LookRGB::fromHex(minimalDark ? 0x3A3A3A : 0xD8D6D0));
    }
    break;
  case KeyStyle::standard:
    break;
  }
}

// A fill derived from the key colour: toward white when it is dark, else toward black.
LookRGB fromKey(const LookRGB& key, double towardWhite, double towardBlack) {
  // For example, the light key 0xF0E6D2 is mixed with black at 0.14 for both function and pressed
  // fills, while the dark key 0x203040 is mixed with white at 0.12 for function and 0.3 for
  // pressed.
  return key.isDark() ? key.mixed(LookRGB::white, towardWhite)
                      : key.mixed(LookRGB::black, towardBlack);
}

// Lays the user's colours over faces already filled from a preset, leaving borders and highlights
// alone. The key colour comes first because missing function and pressed colours are derived from
// it; explicit colours follow and have the last word.
void applyOverrides(ResolvedTheme& r, const Inputs& in) {
  // The user's label colour wins, without its alpha; otherwise the fill picks its own ink.
  const auto labelOn = [&](const LookRGB& fill) {
    return opaque(in.text ? in.text->rgb : fill.ink());
  };
  // With a label colour but no key colour, the preset fills stay. The key label takes the colour
  // with its alpha, the function label keeps the preset's alpha, such as 0.86 under charcoal, and
  // the pressed and return labels are untouched.
  if (!in.key && in.text) {
    r.key.text = *in.text;
    r.function.text = {in.text->rgb, r.function.text.alpha};
  }
  if (in.key) {
    const ThemeColor k = *in.key;
    r.key.fill = k;
    // Without this the preset's top colour would remain on a key whose fill has been replaced.
    r.key.top.reset();
    if (!in.function) {
      // The derived function fill keeps the key's alpha, and its label is judged against the
      // derived colour, not against the key itself.
      const LookRGB f = fromKey(k.rgb, functionFromDarkKey, functionFromLightKey);
      r.function.fill = {f, k.alpha};
      r.function.top.reset();
      r.function.text = labelOn(f);
    }
    r.key.text = labelOn(k.rgb);
    if (!in.pressed) {
      // Opaque even when the key is translucent. The label is copied from the key, so the key
      // label has to be set before this block.
      r.pressed.fill = opaque(fromKey(k.rgb, pressedFromDarkKey, pressedFromLightKey));
      r.pressed.text = r.key.text;
    }
  }
  if (in.function) {
    r.function.fill = *in.function;
    r.function.top.reset();
    r.function.text = labelOn(in.function->rgb);
  }
  // The return label comes from the ink of its own fill; the general label colour is not used.
  if (in.enter) {
    r.enter.fill = *in.enter;
    r.enter.top.reset();
    r.enter.text = opaque(in.enter->rgb.ink());
    // An enter colour on its own switches off the preset's glow. Glass drops from 0.38 to 0 but
    // keeps it once an accent is given too; glowReturn keeps its glow either way.
    if (!in.accent && r.style != KeyStyle::glowReturn) {
      r.enter.glow = 0;
    }
  }
  // Placed after the enter block so that it replaces the derived ink. It also works alone, on the
  // preset's return fill.
  if (in.enterText) {
    r.enter.text = *in.enterText;
  }
  // No top needs clearing here, since none of the pressed rows has one.
  if (in.pressed) {
    r.pressed.fill = *in.pressed;
    r.pressed.text = labelOn(in.pressed->rgb);
  }
}

// Works in a fixed order: the plate decides isDark, isDark picks the minimalWhite variant, the
// faces are filled from the table, and the overrides come last because filling the faces would
// wipe them out.
ResolvedTheme resolvePreset(const KeyTheme& theme, const KeyLook& look, const Inputs& in,
                            bool dark) {
  ResolvedTheme r = commonFields(theme, look);
  const LookRGB accent = in.accent.value_or(defaultAccent);
  r.accent = accent;
  r.plate = in.plate;
  // These defaults go into r.plate only. in.plate stays empty, so the tests below still see that
  // no plate was chosen: no card, and no dark plate.
  if (!in.plate && r.style == KeyStyle::neonEdge) {
    r.plate = neonPlate;
  } else if (!in.plate && r.style == KeyStyle::minimalWhite) {
    r.plate = minimalPlate;
  }
  r.plateCard = in.plate && cardPlate(r.style);
  const bool darkPlate = in.plate && in.plate->luminance() < darkPlateLuminance;
  switch (r.style) {
  // Dark whatever the plate or the appearance.
  case KeyStyle::neonEdge:
    r.isDark = true;
    r.barText = neonBar;
    break;
  // The appearance is ignored: without a chosen plate this style is light even when dark is true.
  case KeyStyle::minimalWhite:
    r.isDark = darkPlate;
    r.barText = r.isDark ? darkBar : lightBar;
    break;
  // A chosen plate decides, and the appearance counts only when there is none.
  default:
    r.isDark = in.plate ? darkPlate : dark;
    r.barText = r.isDark ? LookRGB::white : lightBar;
    break;
  }
  const PresetFaces& faces = presetFaces(r.style, r.isDark, r.shape);
  r.key = faces.key.face(accent);
  r.function = faces.function.face(accent);
  r.enter = faces.enter.face(accent);
  r.pressed = faces.pressed.face(accent);
  applyRecord(r, r.isDark);
  applyOverrides(r, in);
  return r;
}

} // namespace

ResolvedTheme KeyTheme::resolve(const KeyLook& look, bool dark) const {
  if (isPaletteLook()) {
    // The style and colour overrides are not read on this path, and an unknown palette id has
    // already become the fallback palette.
    return PaletteLook::resolve(resolvedPalette(), resolvedDraw(), look.face);
  }
  const Inputs in = inputsOf(*this, look);
  if (style == KeyStyle::standard) {
    return resolveStandard(*this, look, in, dark);
  }
  return resolvePreset(*this, look, in, dark);
}

} // namespace tessel
