#pragma once
// How the plate behind the keys is painted when it is not one flat colour, and the texture drawn
// over it.

#include <variant>
#include <vector>

#include "TesselCore/look/LookRGB.h"

namespace tessel {

// One soft coloured spot on the plate. Positions and radii are fractions of the plate's width
// (x, rx) and height (y, ry), from the top-left corner.
struct PlateGlow {
  LookRGB color;
  double x = 0;
  double y = 0;
  double rx = 0;
  double ry = 0;
  double reach = 0; // how far the colour reaches before it has faded, as a fraction of the radius

  bool operator==(const PlateGlow&) const = default;
};

// A linear gradient through `colors` at `stops` (0 to 1), in the direction of `angle` degrees.
struct PlateLinear {
  std::vector<LookRGB> colors;
  std::vector<double> stops;
  double angle = 0;

  bool operator==(const PlateLinear&) const = default;
};

// The base colour with the glows painted over it in list order.
struct PlateGlows {
  LookRGB base;
  std::vector<PlateGlow> glows;

  bool operator==(const PlateGlows&) const = default;
};

// Equal when the same kind with equal members.
using PlateFill = std::variant<PlateLinear, PlateGlows>;

enum class PlateTexture {
  paperDots // a fine dot pattern
};

} // namespace tessel
