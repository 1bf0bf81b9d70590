#pragma once
// The layout part of a gallery design: optional overrides laid over a posture layout when the
// design is applied; an absent field leaves that choice unchanged.

#include <optional>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/geometry/LeftSide.h"
#include "TesselCore/geometry/PanelSide.h"
#include "TesselCore/geometry/PostureLayout.h"

namespace tessel {

struct GalleryLayout {
  std::optional<PanelSide> side;
  std::optional<double> keyScale;       // limited to the key scale range when applied
  std::optional<double> keyHeightScale; // likewise
  std::optional<LeftSide> sideContent;
  std::optional<bool> twoHands;
  std::optional<bool> fullAlphabet;
  std::optional<bool> fullWidth;

  // True when every field is absent: the design changes no layout.
  bool isEmpty() const;
  // True exactly when twoHands is true: the layout then concerns only the open portrait posture.
  bool openOnly() const;
  // The posture layout with this layout laid over it. Scales: when this layout has neither, the
  // posture's stay exactly as they are; otherwise the width (this layout's, else the posture's,
  // else 1) and the height (this layout's, else the posture's resolved height) are held to the
  // key scale range and stored as PostureLayout stores them (width absent for 1, height absent
  // when it equals the width). fullWidth, side, sideContent and fullAlphabet are this layout's
  // when present; twoHands only when includingTwoHands is set; bar and qwerty stay the posture's.
  PostureLayout applied(const PostureLayout& posture, bool includingTwoHands) const;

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
