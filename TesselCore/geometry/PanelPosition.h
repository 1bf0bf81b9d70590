#pragma once
// The side and margin of the key panel kept for the posture that is not in use. The settings
// record names it TesselSettings::Position; the size backup here stores one too, so the type
// lives here, below both.

#include <optional>

#include "TesselCore/base/Json.h"
#include "TesselCore/geometry/PanelSide.h"

namespace tessel {

struct PanelPosition {
  PanelSide side = PanelSide::right;
  double margin = 0; // points from the panel's own side edge

  // JSON: {"side", "margin"}, both required.
  static std::optional<PanelPosition> fromJson(const Json& json);
  Json toJson() const;

  bool operator==(const PanelPosition&) const = default;
};

} // namespace tessel
