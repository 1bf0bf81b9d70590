#pragma once
// What the keyboard geometry is computed from: the keyboard area the host gives and its safe
// area, the screen, the posture and orientation, and the settings as they apply in the current
// posture (the caller applies the posture's overrides first).

#include <optional>

#include "TesselCore/base/Geometry.h"
#include "TesselCore/geometry/DeviceKind.h"
#include "TesselCore/geometry/DisplayProfile.h"
#include "TesselCore/geometry/Insets.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

struct GeometryInput {
  Size area;                            // area coordinates: origin top-left, y downwards
  Insets safeArea;                      // top is not used
  DisplayProfile profile;               // the screen; keys its points-per-millimetre calibration
  std::optional<DeviceKind> deviceKind; // carried for the caller; not used by the computation
  bool unfolded = false;                // a foldable phone is open
  bool landscape = false;
  TesselSettings settings;

  bool operator==(const GeometryInput&) const = default;
};

} // namespace tessel
