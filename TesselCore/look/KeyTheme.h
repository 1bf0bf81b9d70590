#pragma once
// How the keys are drawn: a style preset with colour overrides written as colour texts, or a
// palette look (a built-in palette drawn in a draw style).

#include <optional>
#include <string>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/look/DrawStyle.h"
#include "TesselCore/look/KeyFace.h"
#include "TesselCore/look/KeyLook.h"
#include "TesselCore/look/KeyShape.h"
#include "TesselCore/look/KeyStyle.h"
#include "TesselCore/look/Palette.h"
#include "TesselCore/look/ResolvedTheme.h"

namespace tessel {

struct ThemeAndLook;

struct KeyTheme {
  KeyStyle style = KeyStyle::standard;
  std::optional<KeyShape> shape; // absent: filled
  // Colour overrides, each a colour text (see ThemeColor) kept exactly as written.
  std::optional<std::string> plate;     // the area behind the keys
  std::optional<std::string> key;       // fill of the character keys
  std::optional<std::string> function;  // fill of the function keys
  std::optional<std::string> enter;     // fill of the return key
  std::optional<std::string> text;      // label colour of the keys
  std::optional<std::string> enterText; // label colour of the return key
  std::optional<std::string> pressed;   // fill of a pressed key
  std::optional<std::string> accent;    // the return key and neon edges of some presets
  std::optional<KeyFace> face;          // carried with the theme for designs
  std::optional<std::string> palette;   // id of a built-in palette; only in a palette look
  std::optional<DrawStyle> draw;        // draw style of a palette look

  // --- Palette looks, derived values and colour dropping (KeyThemeRules.cpp).

  // The palette look of a palette id and a draw style: standard style, no shape, no colours.
  static KeyTheme forPalette(std::string paletteID, DrawStyle drawStyle,
                             std::optional<KeyFace> keyFace = std::nullopt);
  // The theme of a settings record that never stored one: the fallback palette drawn as fill.
  static const KeyTheme& defaultLook();

  // Whether a palette or a draw style is named; the style and colours are then ignored.
  bool isPaletteLook() const;
  // draw, or fill.
  DrawStyle resolvedDraw() const;
  // The built-in palette named by palette; the fallback palette when absent or unknown.
  const Palette& resolvedPalette() const;
  // No palette look, the standard style, filled keys and no colour but perhaps an accent (face
  // and accent are not looked at).
  bool isPlainStandard() const;

  // Clears the overrides governed by each look part that differs between the two looks:
  // background the plate, key the key and function fills, enter the return key and its label,
  // text both labels, pressed the pressed fill. A face change clears nothing.
  void dropColors(const KeyLook& changedFrom, const KeyLook& to);

  // --- The move of older themes onto palette looks (KeyThemeMove.cpp).

  // A stored theme and look as a palette look drawn as fill: a palette look comes back as it
  // is, with its look. Anything else keeps only the key face (the look's, else the theme's,
  // else standard), on the dark fallback palette when the old board (a readable plate, else the
  // look's background body colour) is darker than Palette::darkBoardLuminance and on the
  // fallback palette otherwise; the look keeps only that face and is absent when it is the
  // standard look.
  static ThemeAndLook movedToPalette(const std::optional<KeyTheme>& theme,
                                     const std::optional<KeyLook>& look);

  // --- Resolution (KeyThemeResolve.cpp).
  // What the keyboard draws for this theme with the user's key look in light or dark
  // appearance: a palette look through PaletteLook; else the style's preset (for the standard
  // style the standard keys) with the theme's colours, else the look's, applied over it. The
  // result's face is always the look's.
  ResolvedTheme resolve(const KeyLook& look, bool dark) const;

  bool operator==(const KeyTheme&) const = default;
};

// A theme with the key look stored beside it.
struct ThemeAndLook {
  KeyTheme theme;
  std::optional<KeyLook> look;

  bool operator==(const ThemeAndLook&) const = default;
};

// JSON: "style" always, every other member when present.
template <>
inline constexpr auto jsonFields<KeyTheme> = std::tuple{
    field("style", &KeyTheme::style),       field("shape", &KeyTheme::shape),
    field("plate", &KeyTheme::plate),       field("key", &KeyTheme::key),
    field("function", &KeyTheme::function), field("enter", &KeyTheme::enter),
    field("text", &KeyTheme::text),         field("enterText", &KeyTheme::enterText),
    field("pressed", &KeyTheme::pressed),   field("accent", &KeyTheme::accent),
    field("face", &KeyTheme::face),         field("palette", &KeyTheme::palette),
    field("draw", &KeyTheme::draw),
};

// Reading never fails:
// - a value that is not an object reads as the plain standard theme;
// - "style" and "shape" read forgivingly (unknown: standard, filled);
// - a colour member that is not a colour text, and a face that names no face, read as absent;
// - a palette look that can no longer be resolved (an unknown palette id, an unknown draw style,
//   or a draw style without a palette) becomes the fallback palette drawn as fill.
template <> struct JsonValue<KeyTheme> {
  static std::optional<KeyTheme> read(const Json& json);
  static Json write(const KeyTheme& theme) { return writeFields(theme); }
};

} // namespace tessel
