#pragma once
// The gallery's undo state, kept in the settings: the settings before the current run of
// design applications, and before the last one while it can still be taken back.

#include <optional>
#include <string>

#include "TesselCore/base/Json.h"
#include "TesselCore/geometry/PostureLayout.h"
#include "TesselCore/look/GallerySnapshot.h"

namespace tessel {

struct GalleryState {
  std::optional<GallerySnapshot> previous;      // just before the last applied design
  GallerySnapshot base;                         // before the current run of applications began
  std::optional<PostureLayouts> appliedLayouts; // right after the last application or undo
  std::optional<std::string> appliedID;         // the design last applied; absent after an undo

  // JSON: {"base"} required, the other members when present; a missing "base" or any present
  // member that is unreadable fails the state.
  static std::optional<GalleryState> fromJson(const Json& json);
  Json toJson() const;

  bool operator==(const GalleryState&) const = default;
};

} // namespace tessel
