#pragma once
// Where a part dragged beside the keys lands.

#include "TesselCore/base/Geometry.h"

namespace tessel::PartDrop {

// Whether a part dropped at fingerX goes left of the keys: left of the keys' middle, a finger
// exactly over the middle counting as left when the keys are in the right half of the area.
constexpr bool partOnLeft(double fingerX, const Rect& keys, double width) {
  return keys.midX() >= width / 2 ? fingerX <= keys.midX() : fingerX < keys.midX();
}

} // namespace tessel::PartDrop
