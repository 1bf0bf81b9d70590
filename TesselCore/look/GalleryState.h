#pragma once
// The gallery's undo state, kept in the settings: the settings before the current run of
// design applications, and before the last one while it can still be taken back.

#include <optional>
#include <string>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/geometry/PostureLayout.h"
#include "TesselCore/look/GallerySnapshot.h"

namespace tessel {

struct GalleryState {
  std::optional<GallerySnapshot> previous;      // just before the last applied design
  GallerySnapshot base;                         // before the current run of applications began
  std::optional<PostureLayouts> appliedLayouts; // right after the last application or undo
  std::optional<std::string> appliedID;         // the design last applied; absent after an undo

  bool operator==(const GalleryState&) const = default;
};

// JSON: "base" required, the other members when present; a missing "base" or any present member
// that is unreadable fails the state.
template <>
inline constexpr auto jsonFields<GalleryState> = std::tuple{
    field("previous", &GalleryState::previous),
    field("base", &GalleryState::base),
    field("appliedLayouts", &GalleryState::appliedLayouts),
    field("appliedID", &GalleryState::appliedID),
};

} // namespace tessel
