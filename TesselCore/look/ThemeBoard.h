#pragma once
// The board drawn behind the key area.

#include <optional>

#include "TesselCore/look/LookRGB.h"
#include "TesselCore/look/ThemeColor.h"
#include "TesselCore/look/ThemeShadow.h"

namespace tessel {

struct ThemeBoard {
  ThemeColor fill;
  std::optional<LookRGB> top; // second colour for the top; absent: flat
  double highlight = 0;
  ThemeColor border = ThemeColor::clear;
  ThemeShadow shadow = ThemeShadow::none;
  double padding = 0; // between the board's edge and the keys
  double cornerRadius = 0;

  bool operator==(const ThemeBoard&) const = default;
};

} // namespace tessel
