#pragma once
// A shadow drawn by a key face or the board.

#include "TesselCore/look/LookRGB.h"

namespace tessel {

struct ThemeShadow {
  LookRGB color;
  double opacity = 0; // 0 draws nothing
  double radius = 0;  // blur radius
  double offsetY = 0; // positive moves down
  double offsetX = 0;
  double spread = 0; // growth of the shape before blurring; negative shrinks it

  // Black with every number 0: no shadow.
  static const ThemeShadow none;

  bool operator==(const ThemeShadow&) const = default;
};

inline constexpr ThemeShadow ThemeShadow::none{LookRGB::black, 0, 0, 0, 0, 0};

} // namespace tessel
