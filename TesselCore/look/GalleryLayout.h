#pragma once
// The layout part of a gallery design: optional overrides laid over a posture layout when the
// design is applied; an absent field leaves that choice unchanged.

#include <optional>

#include "TesselCore/base/JsonFields.h"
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

  bool operator==(const GalleryLayout&) const = default;
};

// JSON: an object of the present fields (an empty layout is an empty object). Reading never
// fails: a value that is not an object reads as the empty layout, and a member that is missing,
// null, of the wrong type or names no case leaves only that field absent.
template <>
inline constexpr auto jsonFields<GalleryLayout> = std::tuple{
    field("side", &GalleryLayout::side),
    field("keyScale", &GalleryLayout::keyScale),
    field("keyHeightScale", &GalleryLayout::keyHeightScale),
    field("sideContent", &GalleryLayout::sideContent),
    field("twoHands", &GalleryLayout::twoHands),
    field("fullAlphabet", &GalleryLayout::fullAlphabet),
    field("fullWidth", &GalleryLayout::fullWidth),
};
template <>
inline constexpr FieldReading fieldReading<GalleryLayout> = FieldReading::lenientAnyValue;

} // namespace tessel
