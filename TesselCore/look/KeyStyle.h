#pragma once
// The style presets of a key theme.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeyStyle {
  standard,
  glass,
  porcelain,
  charcoal,
  smoke,
  slab,
  neonEdge,
  minimalWhite,
  glowReturn
};

// Every case, in declaration order.
template <> constexpr auto allCases<KeyStyle>() {
  return std::array{KeyStyle::standard, KeyStyle::glass,        KeyStyle::porcelain,
                    KeyStyle::charcoal, KeyStyle::smoke,        KeyStyle::slab,
                    KeyStyle::neonEdge, KeyStyle::minimalWhite, KeyStyle::glowReturn};
}
// The raw text: the case name.
std::string_view toRaw(KeyStyle keyStyle);
// The case with that raw text; absent for any other text.
template <> std::optional<KeyStyle> fromRaw<KeyStyle>(std::string_view raw);

// JSON: the raw text. Reading never fails: a text that names no case, and a value that is not a
// text, read as `standard`.
template <> struct JsonValue<KeyStyle> {
  static std::optional<KeyStyle> read(const Json& json);
  static Json write(KeyStyle keyStyle) { return toRaw(keyStyle); }
};

} // namespace tessel
