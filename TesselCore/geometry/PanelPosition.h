#pragma once
// The side and margin of the key panel kept for the posture that is not in use. The settings
// record names it TesselSettings::Position; the size backup here stores one too, so the type
// lives here, below both.

#include <optional>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/geometry/PanelSide.h"

namespace tessel {

struct PanelPosition {
  PanelSide side = PanelSide::right;
  double margin = 0; // points from the panel's own side edge

  bool operator==(const PanelPosition&) const = default;
};

// JSON: both required.
template <>
inline constexpr auto jsonFields<PanelPosition> =
    std::tuple{field("side", &PanelPosition::side), field("margin", &PanelPosition::margin)};

} // namespace tessel
