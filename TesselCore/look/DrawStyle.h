#pragma once
// How a palette look draws the keys and the board.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

// `float` is a C++ keyword; its raw text is still "float".
enum class DrawStyle {
  fill,
  edge,
  glass,
  frost,
  blend,
  letters,
  soft,
  glow,
  inset,
  paper,
  float_,
  keycap
};

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<DrawStyle> = rawTable<DrawStyle>({
    {DrawStyle::fill, "fill"},
    {DrawStyle::edge, "edge"},
    {DrawStyle::glass, "glass"},
    {DrawStyle::frost, "frost"},
    {DrawStyle::blend, "blend"},
    {DrawStyle::letters, "letters"},
    {DrawStyle::soft, "soft"},
    {DrawStyle::glow, "glow"},
    {DrawStyle::inset, "inset"},
    {DrawStyle::paper, "paper"},
    {DrawStyle::float_, "float"},
    {DrawStyle::keycap, "keycap"},
});

// Japanese display name of the style.
std::string_view name(DrawStyle style);
// One line in Japanese on how the style draws.
std::string_view note(DrawStyle style);
// The ids of the four palettes that belong to the style, its own palette first.
const std::array<std::string_view, 4>& family(DrawStyle style);
// The style's own palette: the first of its family.
std::string_view signaturePalette(DrawStyle style);
// The ids of three palettes that show the style as samples.
const std::array<std::string_view, 3>& samplePalettes(DrawStyle style);
// Every style once, in the order the gallery shows them.
const std::array<DrawStyle, 12>& drawStyleGalleryOrder();

} // namespace tessel
