#pragma once
// The label colour choice of a key look: follow the fills, or white or black labels.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"
#include "TesselCore/look/LookRGB.h"

namespace tessel {

// `auto` is a C++ keyword; its raw text is still "auto".
enum class KeyTextColor { auto_, white, black };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<KeyTextColor> = rawTable<KeyTextColor>({
    {KeyTextColor::auto_, "auto"},
    {KeyTextColor::white, "white"},
    {KeyTextColor::black, "black"},
});

// The label colour of the choice: white, the grey 111111, or absent for auto (labels follow
// the fills).
constexpr std::optional<LookRGB> rgb(KeyTextColor color) {
  switch (color) {
  case KeyTextColor::white:
    return LookRGB::white;
  case KeyTextColor::black:
    return LookRGB::fromHex(0x111111);
  case KeyTextColor::auto_:
    break;
  }
  return std::nullopt;
}

} // namespace tessel
