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

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<KeyStyle> = rawTable<KeyStyle>({
    {KeyStyle::standard, "standard"},
    {KeyStyle::glass, "glass"},
    {KeyStyle::porcelain, "porcelain"},
    {KeyStyle::charcoal, "charcoal"},
    {KeyStyle::smoke, "smoke"},
    {KeyStyle::slab, "slab"},
    {KeyStyle::neonEdge, "neonEdge"},
    {KeyStyle::minimalWhite, "minimalWhite"},
    {KeyStyle::glowReturn, "glowReturn"},
});
// JSON reading never fails: any value that names no style reads as `standard`.
template <> inline constexpr RawFallback<KeyStyle> rawFallback<KeyStyle>{KeyStyle::standard, true};

// Whether a plate colour given to the style is drawn as a card behind the keys.
constexpr bool cardPlate(KeyStyle style) {
  switch (style) {
  case KeyStyle::standard:
  case KeyStyle::neonEdge:
  case KeyStyle::minimalWhite:
    return false;
  case KeyStyle::glass:
  case KeyStyle::porcelain:
  case KeyStyle::charcoal:
  case KeyStyle::smoke:
  case KeyStyle::slab:
  case KeyStyle::glowReturn:
    return true;
  }
  return false;
}

} // namespace tessel
