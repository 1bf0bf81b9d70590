#pragma once
// The keyboard's own key colours in light and dark appearance, which look resolution falls back
// to where the user picked no colour.

#include "TesselCore/look/LookRGB.h"

namespace tessel {

struct StandardKeyColors {
  LookRGB key;      // fill of the character keys
  LookRGB function; // fill of the function keys
  LookRGB pressed;  // fill of a pressed key
  LookRGB text;     // labels

  static const StandardKeyColors light;
  static const StandardKeyColors dark;

  // dark in dark appearance, else light.
  static constexpr const StandardKeyColors& of(bool darkAppearance);

  bool operator==(const StandardKeyColors&) const = default;
};

// Decimal constants, not multiples of 1/255.
inline constexpr StandardKeyColors StandardKeyColors::light{
    {1, 1, 1}, {0.67, 0.69, 0.73}, {0.74, 0.76, 0.79}, {0, 0, 0}};
inline constexpr StandardKeyColors StandardKeyColors::dark{
    {0.35, 0.35, 0.37}, {0.23, 0.23, 0.24}, {0.47, 0.47, 0.49}, {1, 1, 1}};

constexpr const StandardKeyColors& StandardKeyColors::of(bool darkAppearance) {
  return darkAppearance ? dark : light;
}

} // namespace tessel
