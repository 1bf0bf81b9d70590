#pragma once
// The look, theme and posture layouts of the settings at one moment, as the gallery keeps them
// to take an applied design back.

#include <optional>

#include "TesselCore/base/Json.h"
#include "TesselCore/geometry/PostureLayout.h"
#include "TesselCore/look/KeyLook.h"
#include "TesselCore/look/KeyTheme.h"

namespace tessel {

struct GallerySnapshot {
  // Each absent where the settings field of the same name was absent.
  std::optional<KeyLook> look;
  std::optional<KeyTheme> theme;
  std::optional<PostureLayouts> postureLayouts;

  // JSON: an object of the present members; one that is present but unreadable fails the
  // snapshot.
  static std::optional<GallerySnapshot> fromJson(const Json& json);
  Json toJson() const;

  bool operator==(const GallerySnapshot&) const = default;
};

} // namespace tessel
