#pragma once
// The look, theme and posture layouts of the settings at one moment, as the gallery keeps them
// to take an applied design back.

#include <optional>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/geometry/PostureLayout.h"
#include "TesselCore/look/KeyLook.h"
#include "TesselCore/look/KeyTheme.h"

namespace tessel {

struct GallerySnapshot {
  // Each absent where the settings field of the same name was absent.
  std::optional<KeyLook> look;
  std::optional<KeyTheme> theme;
  std::optional<PostureLayouts> postureLayouts;

  bool operator==(const GallerySnapshot&) const = default;
};

// JSON: an object of the present members; one that is present but unreadable fails the
// snapshot.
template <>
inline constexpr auto jsonFields<GallerySnapshot> = std::tuple{
    field("look", &GallerySnapshot::look),
    field("theme", &GallerySnapshot::theme),
    field("postureLayouts", &GallerySnapshot::postureLayouts),
};

} // namespace tessel
