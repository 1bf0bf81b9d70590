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

// Every case, in declaration order.
template <> constexpr auto allCases<DrawStyle>() {
  return std::array{DrawStyle::fill,  DrawStyle::edge,    DrawStyle::glass,  DrawStyle::frost,
                    DrawStyle::blend, DrawStyle::letters, DrawStyle::soft,   DrawStyle::glow,
                    DrawStyle::inset, DrawStyle::paper,   DrawStyle::float_, DrawStyle::keycap};
}
// The raw text: the case name.
std::string_view toRaw(DrawStyle drawStyle);
// The case with that raw text; absent for any other text.
template <> std::optional<DrawStyle> fromRaw<DrawStyle>(std::string_view raw);

// JSON: the raw text; a text that names no style fails.
template <> struct JsonValue<DrawStyle> {
  static std::optional<DrawStyle> read(const Json& json);
  static Json write(DrawStyle drawStyle) { return toRaw(drawStyle); }
};

} // namespace tessel
