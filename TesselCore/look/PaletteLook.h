#pragma once
// Palette looks: a palette, a draw style and a label typeface turned into a complete resolved
// theme, with the readable-label rule they share and the colour behind a key's label.

#include <initializer_list>
#include <span>

#include "TesselCore/look/DrawStyle.h"
#include "TesselCore/look/KeyFace.h"
#include "TesselCore/look/KeyRole.h"
#include "TesselCore/look/LookRGB.h"
#include "TesselCore/look/Palette.h"
#include "TesselCore/look/ResolvedTheme.h"

namespace tessel::PaletteLook {

// The dark label colour the readable rule falls back to: 141414.
inline constexpr LookRGB ink = LookRGB::fromHex(0x141414);
// The contrast a label candidate must reach (equal passes).
inline constexpr double minContrast = 3.0;

// The first candidate whose contrast with the background reaches minContrast; with none (or no
// candidates), ink unless white contrasts more.
LookRGB readable(std::span<const LookRGB> candidates, const LookRGB& background);
LookRGB readable(std::initializer_list<LookRGB> candidates, const LookRGB& background);
LookRGB readable(const LookRGB& candidate, const LookRGB& background);

// The theme of the palette drawn in the style: all ten faces, the plate with its fill and
// texture, corners, bar text and dark flag. Any palette and style give a complete theme.
ResolvedTheme resolve(const Palette& palette, DrawStyle draw, KeyFace face);

// The colour behind the label of the role's face: the face's fill composited over the plate
// (white without one), the plate tinted for function and enter keys of glass, frost and blend
// looks whose palette id names a built-in palette.
LookRGB textBackground(const ResolvedTheme& theme, KeyRole role, bool pressed);

// 0.3 red + 0.59 green + 0.11 blue of the raw components (not the luminance).
double brightness(const LookRGB& color);

} // namespace tessel::PaletteLook
