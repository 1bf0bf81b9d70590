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

} // namespace tessel
