#pragma once
// The layout part of a gallery design: optional overrides laid over a posture layout when the
// design is applied; an absent field leaves that choice unchanged.

#include <optional>

#include "TesselCore/base/Json.h"
#include "TesselCore/geometry/LeftSide.h"
#include "TesselCore/geometry/PanelSide.h"

namespace tessel {

struct GalleryLayout {
  std::optional<PanelSide> side;
  std::optional<double> keyScale;       // limited to the key scale range when applied
  std::optional<double> keyHeightScale; // likewise
  std::optional<LeftSide> sideContent;
  std::optional<bool> twoHands;
  std::optional<bool> fullAlphabet;
  std::optional<bool> fullWidth;

  // JSON: an object of the present fields (an empty layout is an empty object). Reading never
  // fails: a value that is not an object reads as the empty layout, and a member that is
  // missing, null, of the wrong type or names no case leaves only that field absent.
  static std::optional<GalleryLayout> fromJson(const Json& json);
  Json toJson() const;

  bool operator==(const GalleryLayout&) const = default;
};

} // namespace tessel
