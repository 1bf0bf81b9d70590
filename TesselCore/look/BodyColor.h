#pragma once
// One phone body colour that key looks may pick; looks store its id.

#include <string>

#include "TesselCore/look/LookRGB.h"

namespace tessel {

struct BodyColor {
  std::string id;    // a model tag, a dot and a colour word, such as "duo.starwhite"
  std::string name;  // Japanese display name
  std::string model; // display name of the phone model
  LookRGB rgb;

  bool operator==(const BodyColor&) const = default;
};

} // namespace tessel
