/*
 * Turns a palette and a draw style into a complete ResolvedTheme. resolve() calls styleResult(),
 * which sets defaults from the board and then lets one style function write the normal and pressed
 * face of each role; resolve() copies these into the theme and settles the bar text. Labels are
 * passed through readable() against the colour they are expected to sit on, with translucent fills
 * mixed over what lies behind them. textBackground() works that colour out again from a finished
 * theme, so the mix amounts for glass and frost appear in both places and must agree.
 */
#include "TesselCore/look/PaletteLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace tessel::PaletteLook {

namespace {

constexpr std::size_t roleCount = allKeyRoles.size();

// What a draw style works out before the common assembly.
struct StyleResult {
  // Both arrays are indexed by a role's position in allKeyRoles.
  std::array<ThemeFace, roleCount> normal;
  std::array<ThemeFace, roleCount> pressed;
  // The flat plate colour. It is set even when plateFill is present, because resolve() measures
  // the bar text against it.
  LookRGB plate;
  std::optional<PlateFill> plateFill;
  std::optional<PlateTexture> texture;
  double corner = 7;
  // The preferred bar text; resolve() replaces it when it contrasts too little with the plate.
  LookRGB barCandidate;
};

// The default corner of 7 gives a ratio of 7 / 38, about 0.18.
constexpr double cornerUnit = 38;            // corner values are in 38ths of the key size
// Compared with brightness(), not with luminance(); the two scales differ in the midtones.
constexpr double lightBoardBrightness = 0.5; // above: the dark default bar text
constexpr LookRGB barOnLight = LookRGB::fromHex(0x3A3A36);
constexpr LookRGB barOnDark = LookRGB::fromHex(0xE8E6E1);
constexpr double accentContrast = 1.6; // edge, letters and soft
constexpr double darkFill = 0.18;      // luminance below which a pressed fill lightens
constexpr double pressLighten = 0.3;
constexpr double pressDarken = 0.14;
constexpr LookRGB glowPlate{17.0 / 255, 17.0 / 255, 19.0 / 255};
constexpr LookRGB glowBar = LookRGB::fromHex(0xD9D9D9);
constexpr LookRGB glowLabel = LookRGB::fromHex(0xF1F1F1);
constexpr LookRGB glassDarkInk = LookRGB::fromHex(0x2B2B2B);

LookRGB fillOf(const Palette& p, KeyRole role) {
  switch (role) {
  case KeyRole::key:
    return p.key;
  case KeyRole::function:
    return p.function;
  case KeyRole::enter:
    return p.enter;
  case KeyRole::space:
    return p.space;
  case KeyRole::delete_:
    return p.delete_;
  }
  // Reached only by a value outside the enumerators; such a role is drawn like a character key.
  return p.key;
}

LookRGB textOf(const Palette& p, KeyRole role) {
  switch (role) {
  case KeyRole::key:
    return p.keyText;
  case KeyRole::function:
    return p.functionText;
  case KeyRole::enter:
    return p.enterText;
  case KeyRole::space:
    return p.spaceText;
  case KeyRole::delete_:
    return p.deleteText;
  }
  return p.keyText;
}

ThemeColor opaque(const LookRGB& color) {
  return {color, 1};
}

ThemeFace plainFace(const ThemeColor& fill, const LookRGB& text) {
  return ThemeFace::plain(fill, opaque(text));
}

// The vertical offset comes before the horizontal one, so a call with four arguments places the
// shadow straight below or above the key.
ThemeShadow shadow(const LookRGB& color, double opacity, double radius, double offsetY,
                   double offsetX = 0, double spread = 0) {
  return {color, opacity, radius, offsetY, offsetX, spread};
}

// The pressed fill of an opaque face: lighter when the fill is dark, else darker.
LookRGB pressedFill(const LookRGB& fill) {
  // Black would barely change a dark fill, so the direction flips. The "hoshizora" key 2E2F37,
  // with a luminance near 0.03, lightens to 6D6D73, while the "ame" key F2F1EE darkens to D0CFCD.
  return fill.luminance() < darkFill ? fill.mixed(LookRGB::white, pressLighten)
                                     : fill.mixed(LookRGB::black, pressDarken);
}

// Runs `make(role, normal, pressed)` for every role with that role's two faces.
template <typename Make> void eachRole(StyleResult& result, Make make) {
  // Faces are stored by position here and read back through indexOf() by enumerator value, so
  // allKeyRoles has to list the roles in enumerator order.
  for (std::size_t i = 0; i < roleCount; ++i) {
    make(allKeyRoles[i], result.normal[i], result.pressed[i]);
  }
}

void fillStyle(const Palette& p, StyleResult& r) {
  // A black shadow stands out less on a dark board, so it gets a higher opacity there.
  const double opacity = p.isDarkBoard() ? 0.45 : 0.14;
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    const LookRGB f = fillOf(p, role);
    normal = plainFace(opaque(f), readable(textOf(p, role), f));
    normal.dropShadows = {shadow(LookRGB::black, opacity, 0, 1.5)};
    // Copying the normal face first keeps its shadow; the lines below replace just the fill and
    // the label.
    pressed = normal;
    const LookRGB q = pressedFill(f);
    pressed.fill = opaque(q);
    // The normal label is the candidate, not the palette's text colour, so the label keeps its
    // colour during a press as long as it stays readable.
    pressed.text = opaque(readable(normal.text.rgb, q));
  });
}

// Draws both edge and letters: keys have a clear fill, so labels are measured against the board
// itself.
void outlineStyle(const Palette& p, StyleResult& r, bool edge) {
  const double pressAlpha = edge ? 0.18 : 0.1;
  const double boardBright = brightness(p.board);
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    const LookRGB f = fillOf(p, role);
    const LookRGB t = textOf(p, role);
    const double dF = std::abs(brightness(f) - boardBright);
    const double dT = std::abs(brightness(t) - boardBright);
    // The accent is the fill colour if it stands further from the board than the text does and has
    // enough contrast, else the text colour. In "hoshizora" the enter fill is about 0.66 away and
    // its text 0.06, so the fill wins; for character keys the fill is about 0.09 away and the text
    // 0.71, so the text wins.
    const LookRGB accent = (dF > dT && f.contrast(p.board) >= accentContrast) ? f : t;
    // The order is a preference: accent first, then text, then fill as the last palette colour to
    // try.
    const LookRGB label = readable({accent, t, f}, p.board);
    normal = plainFace(ThemeColor::clear, label);
    if (edge) {
      normal.border = opaque(accent);
      normal.borderWidth = role == KeyRole::enter ? 2.0 : 1.6;
    }
    pressed = normal;
    pressed.fill = {accent, pressAlpha};
    // The pressed fill is translucent, so the label is measured against the board mixed with the
    // accent by that same alpha.
    pressed.text = opaque(readable(label, p.board.mixed(accent, pressAlpha)));
  });
}

void glassStyle(const Palette& p, StyleResult& r) {
  const LookRGB s = p.space;
  r.plate = s;
  r.plateFill = PlateGlows{s,
                           {PlateGlow{p.function, 0.15, 0.1, 1.2, 0.9, 0.55},
                            PlateGlow{p.enter, 0.9, 1.0, 1.1, 0.9, 0.6}}};
  // One ink is picked for the whole keyboard from the space colour; readable() may still replace
  // it on single keys.
  const LookRGB ink = brightness(s) > 0.55 ? glassDarkInk : LookRGB::white;
  r.barCandidate = readable(ink, s.mixed(p.function, 0.3));
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    const bool enter = role == KeyRole::enter;
    // The expected colour behind the key, with the plate's glows counted in. textBackground()
    // repeats the amounts 0.6 and 0.5, so change them together.
    const LookRGB tint = enter                       ? s.mixed(p.enter, 0.6)
                         : role == KeyRole::function ? s.mixed(p.function, 0.5)
                                                     : s;
    const double a = enter ? 0.55 : 0.26;
    const double pa = enter ? 0.78 : 0.5;
    // White at alpha a over the tint equals the tint mixed toward white by a, which is the surface
    // the label is checked on.
    normal = plainFace(ThemeColor::white(a), readable(ink, tint.mixed(LookRGB::white, a)));
    normal.innerShadows = {shadow(LookRGB::white, 0.65, 0, 1.0)};
    normal.dropShadows = {shadow(LookRGB::black, 0.1, 5.0, 4.0)};
    normal.clipsShadow = true;
    pressed = normal;
    // A press raises the white alpha, from 0.26 to 0.5 or from 0.55 to 0.78 for enter, and leaves
    // the shadows as they were.
    pressed.fill = ThemeColor::white(pa);
    pressed.text = opaque(readable(ink, tint.mixed(LookRGB::white, pa)));
  });
}

void frostStyle(const Palette& p, StyleResult& r) {
  const LookRGB k = p.key;
  r.plate = k;
  r.plateFill = PlateGlows{k,
                           {PlateGlow{p.function, 0.2, 0.2, 0.9, 0.8, 0.6},
                            PlateGlow{p.enter, 0.85, 0.85, 0.9, 0.9, 0.65}}};
  r.corner = 10;
  r.barCandidate = readable(p.keyText, k.mixed(p.function, 0.3));
  // Built like glass, but on the key colour and with the key text as the candidate for each role.
  // Space and delete get the same faces as character keys; a function key shares their fill and
  // may differ just in its label.
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    const bool enter = role == KeyRole::enter;
    // textBackground() repeats the amounts 0.55 and 0.45.
    const LookRGB tint = enter                       ? k.mixed(p.enter, 0.55)
                         : role == KeyRole::function ? k.mixed(p.function, 0.45)
                                                     : k;
    const double a = enter ? 0.82 : 0.58;
    const double pa = enter ? 0.96 : 0.8;
    normal = plainFace(ThemeColor::white(a), readable(p.keyText, tint.mixed(LookRGB::white, a)));
    pressed = normal;
    pressed.fill = ThemeColor::white(pa);
    pressed.text = opaque(readable(p.keyText, tint.mixed(LookRGB::white, pa)));
  });
}

void blendStyle(const Palette& p, StyleResult& r) {
  const LookRGB s = p.space;
  r.plate = s;
  r.plateFill = PlateLinear{{p.function, p.space, p.enter}, {0, 0.55, 1}, 135};
  r.corner = 8;
  // Checked here against a mix of the function and space colours; resolve() then checks the result
  // once more against the plate, which is the space colour.
  r.barCandidate = readable(p.keyText, p.function.mixed(s, 0.4));
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    const bool key = role == KeyRole::key;
    // Character keys are drawn at alpha 0.92, so 8 % of the plate shows through and the label has
    // to be measured on that mix. The other roles are opaque.
    const LookRGB base = key ? s.mixed(p.key, 0.92) : fillOf(p, role);
    normal = key ? plainFace({p.key, 0.92}, readable(p.keyText, base))
                 : plainFace(opaque(base), readable(textOf(p, role), base));
    pressed = normal;
    // Gives the same colour as pressedFill(base) for as long as LookRGB::darkLuminance and
    // darkFill are both 0.18. The pressed fill is opaque even for character keys.
    const LookRGB q = base.isDark() ? base.mixed(LookRGB::white, pressLighten)
                                    : base.mixed(LookRGB::black, pressDarken);
    pressed.fill = opaque(q);
    pressed.text = opaque(readable(normal.text.rgb, q));
  });
}

void softStyle(const Palette& p, StyleResult& r) {
  const LookRGB k = p.key;
  r.plate = k;
  r.corner = 10;
  r.barCandidate = readable(p.keyText, k);
  // The two shades of the key colour make the relief, since most of these faces have the same fill
  // as the plate.
  const LookRGB kd = k.mixed(LookRGB::black, 0.3);
  const LookRGB kl = k.mixed(LookRGB::white, 0.6);
  // Function and delete keys are filled with the key colour, so their own colour moves to the
  // label. It is tried first if it reaches accentContrast, but readable() still applies
  // minContrast and can fall back to the text colour.
  const auto ownOrText = [&](const LookRGB& fill, const LookRGB& text) {
    const LookRGB first = fill.contrast(k) >= accentContrast ? fill : text;
    return readable({first, text}, k);
  };
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    switch (role) {
    case KeyRole::enter:
      normal = plainFace(opaque(p.enter), readable(p.enterText, p.enter));
      break;
    case KeyRole::function:
      normal = plainFace(opaque(k), ownOrText(p.function, p.functionText));
      break;
    case KeyRole::delete_:
      normal = plainFace(opaque(k), ownOrText(p.delete_, p.deleteText));
      break;
    case KeyRole::key:
    // The space key is filled with the key colour here, so it takes the key text and not its own.
    case KeyRole::space:
      normal = plainFace(opaque(k), readable(p.keyText, k));
      break;
    }
    // The dark shadow falls toward positive offsets and the light one toward negative offsets,
    // which makes the key look raised.
    normal.dropShadows = {shadow(kd, 1.0, 3.0, 3.0, 3.0), shadow(kl, 1.0, 3.0, -3.0, -3.0)};
    pressed = normal;
    const LookRGB x = normal.fill.rgb;
    // The copied outer shadows have to go before the inner ones take over, or the key would look
    // raised and sunken at once. The inner shades come from the face's own fill, so enter keeps
    // its hue.
    pressed.dropShadows.clear();
    pressed.innerShadows = {shadow(x.mixed(LookRGB::black, 0.3), 1.0, 2.0, 2.0, 2.0),
                            shadow(x.mixed(LookRGB::white, 0.6), 1.0, 2.0, -2.0, -2.0)};
  });
}

void glowStyle(const Palette& p, StyleResult& r) {
  r.plate = glowPlate;
  r.barCandidate = glowBar;
  // The plate is the same dark colour for any palette, so one label serves the normal face of
  // every role.
  const LookRGB label = readable(glowLabel, glowPlate);
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    // A nearly white key colour, such as F3F2F6 in "fuji", would glow without a hue, so above a
    // brightness of 0.6 the space colour is used instead.
    const LookRGB glowColor =
        (role == KeyRole::key && brightness(p.key) > 0.6) ? p.space : fillOf(p, role);
    // A glow that hardly differs from the dark plate would be invisible; the role's text colour
    // takes over below a contrast of 1.2.
    const LookRGB accent = glowColor.contrast(glowPlate) >= 1.2 ? glowColor : textOf(p, role);
    double opacity = 0.45;
    if (role == KeyRole::key) {
      opacity = 0.35;
    } else if (role == KeyRole::enter || role == KeyRole::space) {
      opacity = 0.55;
    }
    normal = plainFace(ThemeColor::white(0.03), label);
    normal.border = opaque(accent);
    normal.borderWidth = 1.4;
    normal.dropShadows = {shadow(accent, opacity, 4.0, 0)};
    normal.clipsShadow = true;
    pressed = normal;
    pressed.fill = {accent, 0.14};
    // Doubling gives 0.7 and 0.9 for the weaker glows, but 1.1 for enter and space, which the cap
    // brings back to 1.
    pressed.dropShadows = {shadow(accent, std::min(2 * opacity, 1.0), 6.0, 0)};
    pressed.text = opaque(readable(label, glowPlate.mixed(accent, 0.14)));
  });
}

void insetStyle(const Palette& p, StyleResult& r) {
  r.plate = p.key;
  r.corner = 9;
  r.barCandidate = readable(p.keyText, p.key);
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    // The plate has the key colour, so an unchanged character key would have no visible fill;
    // darkening it by 12 % sets it apart.
    const LookRGB f = role == KeyRole::key ? p.key.mixed(LookRGB::black, 0.12) : fillOf(p, role);
    normal = plainFace(opaque(f), readable(textOf(p, role), f));
    normal.innerShadows = {shadow(LookRGB::black, 0.2, 2.0, 2.0),
                           shadow(LookRGB::white, 0.55, 0, -1.0)};
    pressed = normal;
    // Replaces the dark shadow by its index, so it has to stay first in the list above. Fill,
    // label and the white line are unchanged by a press.
    pressed.innerShadows[0] = shadow(LookRGB::black, 0.4, 3.0, 2.0);
  });
}

void paperStyle(const Palette& p, StyleResult& r) {
  r.plate = p.key;
  r.texture = PlateTexture::paperDots;
  r.corner = 3;
  r.barCandidate = readable(p.keyText, p.key);
  const ThemeColor border{p.keyText, 0.22};
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    switch (role) {
    case KeyRole::key:
      normal = plainFace(ThemeColor::clear, readable(p.keyText, p.key));
      break;
    case KeyRole::enter:
      normal = plainFace(opaque(p.enter), readable(p.enterText, p.enter));
      break;
    // These three roles share the function colour at alpha 0.55 but keep their own text colours,
    // measured on the key-coloured plate mixed by the same amount.
    case KeyRole::function:
    case KeyRole::space:
    case KeyRole::delete_:
      normal =
          plainFace({p.function, 0.55}, readable(textOf(p, role), p.key.mixed(p.function, 0.55)));
      break;
    }
    normal.border = border;
    normal.borderWidth = 1.0;
    pressed = normal;
    if (role == KeyRole::key) {
      pressed.fill = {p.keyText, 0.1};
      pressed.text = opaque(readable(normal.text.rgb, p.key.mixed(p.keyText, 0.1)));
    } else {
      // A translucent fill is first flattened over the plate, so that the 12 % of text colour is
      // added to what is actually seen; an opaque fill is used as it is.
      const LookRGB q0 = normal.fill.alpha >= 1 ? normal.fill.rgb
                                                : p.key.mixed(normal.fill.rgb, normal.fill.alpha);
      const LookRGB q = q0.mixed(p.keyText, 0.12);
      pressed.fill = opaque(q);
      pressed.text = opaque(readable(normal.text.rgb, q));
    }
  });
}

void floatStyle(const Palette& p, StyleResult& r) {
  r.corner = 12;
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    const LookRGB f = fillOf(p, role);
    normal = plainFace(opaque(f), readable(textOf(p, role), f));
    normal.dropShadows = {shadow(LookRGB::black, 0.28, 9.0, 8.0, 0, -6.0),
                          shadow(LookRGB::black, 0.06, 1.0, 1.0)};
    pressed = normal;
    // A press changes no colour: the large shadow weakens and moves closer while the face sinks by
    // 1.
    pressed.dropShadows = {shadow(LookRGB::black, 0.14, 5.0, 4.0, 0, -6.0),
                           shadow(LookRGB::black, 0.06, 1.0, 1.0)};
    pressed.sink = 1.0;
  });
}

void keycapStyle(const Palette& p, StyleResult& r) {
  r.corner = 8;
  eachRole(r, [&](KeyRole role, ThemeFace& normal, ThemeFace& pressed) {
    const bool key = role == KeyRole::key;
    const LookRGB f = fillOf(p, role);
    normal = plainFace(opaque(f), readable(textOf(p, role), f));
    normal.skirt = 3.0;
    normal.skirtColor = f.mixed(LookRGB::black, key ? 0.22 : 0.25);
    normal.gloss = key ? 0.18 : 0;
    normal.dropShadows = {shadow(LookRGB::black, 0.18, 3.0, 4.0)};
    pressed = normal;
    // Skirt plus sink is 3 in both states, 3 + 0 and then 1 + 2, so a change to one value calls
    // for a matching change to the other.
    pressed.skirt = 1.0;
    pressed.sink = 2.0;
    pressed.dropShadows = {shadow(LookRGB::black, 0.18, 2.0, 2.0)};
  });
}

// The defaults have to be set before the switch, because the style functions overwrite them. Fill,
// edge, letters, float_ and keycap keep the board as plate; the other seven set their own plate.
StyleResult styleResult(const Palette& p, DrawStyle draw) {
  StyleResult r;
  r.plate = p.board;
  r.barCandidate = brightness(p.board) > lightBoardBrightness ? barOnLight : barOnDark;
  switch (draw) {
  case DrawStyle::fill:
    fillStyle(p, r);
    break;
  case DrawStyle::edge:
    outlineStyle(p, r, true);
    break;
  case DrawStyle::letters:
    outlineStyle(p, r, false);
    break;
  case DrawStyle::glass:
    glassStyle(p, r);
    break;
  case DrawStyle::frost:
    frostStyle(p, r);
    break;
  case DrawStyle::blend:
    blendStyle(p, r);
    break;
  case DrawStyle::soft:
    softStyle(p, r);
    break;
  case DrawStyle::glow:
    glowStyle(p, r);
    break;
  case DrawStyle::inset:
    insetStyle(p, r);
    break;
  case DrawStyle::paper:
    paperStyle(p, r);
    break;
  case DrawStyle::float_:
    floatStyle(p, r);
    break;
  case DrawStyle::keycap:
    keycapStyle(p, r);
    break;
  }
  return r;
}

std::size_t indexOf(KeyRole role) {
  return static_cast<std::size_t>(role);
}

} // namespace

// A quick weighting of the stored components without linearisation. The weights add up to 1, so a
// grey of 0.5 has a brightness of 0.5, though its luminance is only about 0.21.
double brightness(const LookRGB& color) {
  return 0.3 * color.r + 0.59 * color.g + 0.11 * color.b;
}

// The candidates are in order of preference: the first one to reach minContrast wins, even if a
// later one contrasts more. If none does, or the span is empty, the better of ink and white is
// returned, with a tie going to ink.
LookRGB readable(std::span<const LookRGB> candidates, const LookRGB& background) {
  for (const LookRGB& candidate : candidates) {
    if (candidate.contrast(background) >= minContrast) {
      return candidate;
    }
  }
  return ink.contrast(background) >= LookRGB::white.contrast(background) ? ink : LookRGB::white;
}

LookRGB readable(std::initializer_list<LookRGB> candidates, const LookRGB& background) {
  // The span borrows the list's array, which lives until the caller's full expression ends; the
  // colour is returned by value, so nothing points into it afterwards.
  return readable(std::span<const LookRGB>(candidates.begin(), candidates.size()), background);
}

LookRGB readable(const LookRGB& candidate, const LookRGB& background) {
  return readable(std::span<const LookRGB>(&candidate, 1), background);
}

ResolvedTheme resolve(const Palette& palette, DrawStyle draw, KeyFace face) {
  StyleResult r = styleResult(palette, draw);
  const auto normal = [&](KeyRole role) { return r.normal[indexOf(role)]; };
  const auto pressed = [&](KeyRole role) { return r.pressed[indexOf(role)]; };

  ResolvedTheme theme;
  theme.style = KeyStyle::standard;
  theme.shape = KeyShape::filled;
  theme.plate = r.plate;
  theme.plateCard = false;
  theme.key = normal(KeyRole::key);
  theme.function = normal(KeyRole::function);
  theme.enter = normal(KeyRole::enter);
  // This field is the pressed face of the character keys; the other roles have fields of their own
  // below.
  theme.pressed = pressed(KeyRole::key);
  theme.space = normal(KeyRole::space);
  theme.delete_ = normal(KeyRole::delete_);
  theme.pressedFunction = pressed(KeyRole::function);
  theme.pressedEnter = pressed(KeyRole::enter);
  theme.pressedSpace = pressed(KeyRole::space);
  theme.pressedDelete = pressed(KeyRole::delete_);
  // Shadows of these looks belong to the individual faces, so the theme-wide one is switched off.
  theme.shadow = ThemeShadow::none;
  theme.cornerRatio = r.corner / cornerUnit;
  theme.pulse = false;
  // Some styles checked their candidate against a tinted colour, so it is measured again here
  // against the flat plate.
  theme.barText = readable(r.barCandidate, r.plate);
  // Darkness is read from the bar text, not from the board: light text implies a dark plate. This
  // also covers styles that replace the plate, such as glow on a light palette.
  theme.isDark = theme.barText.luminance() > 0.5;
  theme.face = face;
  // Paper overrides the requested face with mincho, except for simple, which is kept.
  if (draw == DrawStyle::paper && face != KeyFace::simple) {
    theme.face = KeyFace::mincho;
  }
  theme.draw = draw;
  // textBackground() uses this id to find the palette again.
  theme.paletteID = palette.id;
  theme.plateFill = std::move(r.plateFill);
  theme.texture = r.texture;
  // The guide faces use the palette's plain fills whatever the draw style, so they stay opaque
  // even for clear or translucent keys.
  theme.guideKey = plainFace(opaque(palette.key), readable(palette.keyText, palette.key));
  theme.guideFunction =
      plainFace(opaque(palette.function), readable(palette.functionText, palette.function));
  return theme;
}

LookRGB textBackground(const ResolvedTheme& theme, KeyRole role, bool pressed) {
  const ThemeColor& fill = theme.faceFor(role, pressed).fill;
  LookRGB behind = theme.plate.value_or(LookRGB::white);
  const std::optional<Palette> palette = Palette::named(theme.paletteID);
  // Only function and enter keys have a tint other than the plate in the styles below. A theme
  // without a known palette or draw style falls back to the plate, or to white if it has none.
  if (palette && theme.draw && (role == KeyRole::function || role == KeyRole::enter)) {
    const bool enter = role == KeyRole::enter;
    switch (*theme.draw) {
    // Must match the tints in glassStyle(), otherwise the background reported here differs from
    // the one the label was chosen for.
    case DrawStyle::glass:
      behind = enter ? palette->space.mixed(palette->enter, 0.6)
                     : palette->space.mixed(palette->function, 0.5);
      break;
    case DrawStyle::frost:
      behind = enter ? palette->key.mixed(palette->enter, 0.55)
                     : palette->key.mixed(palette->function, 0.45);
      break;
    // blendStyle() makes these two roles opaque, so this value matters only for a face whose fill
    // is translucent.
    case DrawStyle::blend:
      behind = enter ? palette->enter.mixed(palette->space, 0.3)
                     : palette->function.mixed(palette->space, 0.4);
      break;
    default:
      break;
    }
  }
  // An opaque fill hides what is behind it and is returned unrounded; the mixed result is rounded
  // to 8-bit steps.
  return fill.alpha >= 1 ? fill.rgb : behind.mixed(fill.rgb, fill.alpha);
}

} // namespace tessel::PaletteLook
