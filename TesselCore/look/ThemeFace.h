#pragma once
// The look of one key face: fill, label, outline, glow, shadows and the keycap effects.

#include <optional>
#include <vector>

#include "TesselCore/look/LookRGB.h"
#include "TesselCore/look/ThemeColor.h"
#include "TesselCore/look/ThemeShadow.h"

namespace tessel {

// Built positionally from the first eight members (fill to glowRadius); the other seven keep
// their defaults. A plain face sets only `fill` and `text`.
struct ThemeFace {
  ThemeColor fill;
  std::optional<LookRGB> top; // the face shades from `top` to `fill`; absent: flat
  ThemeColor text;
  double highlight = 0; // 0 none to 1 full
  ThemeColor border = ThemeColor::clear;
  double borderWidth = 0;
  double glow = 0; // opacity of a glow around the face
  double glowRadius = 0;
  std::vector<ThemeShadow> dropShadows; // drawn in list order
  bool clipsShadow = false;             // drop shadows clipped to outside the face
  std::vector<ThemeShadow> innerShadows;
  double skirt = 0; // height of the visible side below the face
  std::optional<LookRGB> skirtColor;
  double gloss = 0;
  double sink = 0; // how far the face is pushed down into the board

  // A face with only the fill and the label colour chosen.
  static ThemeFace plain(const ThemeColor& fill, const ThemeColor& text) {
    return {fill, std::nullopt, text};
  }

  bool operator==(const ThemeFace&) const = default;
};

} // namespace tessel
