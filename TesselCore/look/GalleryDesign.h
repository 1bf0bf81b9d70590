#pragma once
// One keyboard design of the gallery: built in, or saved by the user.

#include <optional>
#include <string>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/look/GalleryLayout.h"
#include "TesselCore/look/KeyLook.h"
#include "TesselCore/look/KeyTheme.h"

namespace tessel {

struct GalleryDesign {
  std::string id;       // identity of the design in lists; "mine.current" is the live keyboard
  std::string name;     // Japanese display name
  std::string note;     // one-line description
  std::string category; // "simple", "classic", a draw style's raw text, or "mine"
  KeyTheme theme;
  GalleryLayout layout;        // empty when the design changes no layout
  std::optional<KeyLook> look; // absent for every built-in design

  // The look the design puts in force before applying adjusts it: its own look (the standard
  // look when it has none) with the theme's face when the theme has one.
  KeyLook appliedLook() const;

  bool operator==(const GalleryDesign&) const = default;
};

// JSON: every field, "look" only when present.
template <>
inline constexpr auto jsonFields<GalleryDesign> = std::tuple{
    field("id", &GalleryDesign::id),       field("name", &GalleryDesign::name),
    field("note", &GalleryDesign::note),   field("category", &GalleryDesign::category),
    field("theme", &GalleryDesign::theme), field("layout", &GalleryDesign::layout),
    field("look", &GalleryDesign::look),
};

// Only a value that is not an object fails: a missing or unreadable member takes a default (a
// fresh random UUID text for "id", "" for the texts, the user's own category, the plain standard
// theme, the empty layout, no look), so a saved design is never lost for one bad member.
template <> struct JsonValue<GalleryDesign> {
  static std::optional<GalleryDesign> read(const Json& json);
  static Json write(const GalleryDesign& design) { return writeFields(design); }
};

} // namespace tessel
