#pragma once
// The phone drawn as a three-dimensional slab: the glass plate on its front, the camera bump on
// its back and the keyboard band the view zooms to, all in millimetres from the body's centre,
// with y growing towards the top edge.

#include <optional>

#include "TesselCore/geometry/ModelSpec.h"

namespace tessel::SlabGeometry {

// The screen plate on the front of the body.
struct Plate {
  double w = 0;
  double h = 0;
  double radius = 0; // corner radius

  bool operator==(const Plate&) const = default;
};

// The camera bump on the back of the body.
struct Bump {
  double cx = 0; // centre, from the body's centre
  double cy = 0;
  double w = 0;
  double h = 0;
  double depth = 0;        // how far it stands out from the back
  double topRadius = 0;    // corner radius of its outer face
  double bottomRadius = 0; // corner radius where it meets the back

  bool operator==(const Bump&) const = default;
};

// The keyboard band at the bottom of the plate.
struct Focus {
  double cy = 0; // centre, from the body's centre (0 or below)
  double kbW = 0;
  double kbH = 0;

  bool operator==(const Focus&) const = default;
};

// Smallest corner radius of a plate.
inline constexpr double minPlateRadius = 1;

// The body less the model's uniform bezel on every side (the foldable's bezel is measured
// without its hinge, its plate across the full body width), rounded by the body's corner
// radius less the bezel, at least `minPlateRadius`.
Plate screenPlate(const ModelSpec& phone);
// The model's camera bump; absent for the foldable, which has none on its back.
std::optional<Bump> rearBump(const ModelSpec& phone);
// The band taking `kbFraction` of the plate's height at the plate's bottom, across its width.
Focus keyboardFocus(const ModelSpec& phone, double kbFraction);

} // namespace tessel::SlabGeometry
