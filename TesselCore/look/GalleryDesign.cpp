/*
 * Reads a saved design member by member with defaults for what is unusable, and works out the key
 * look a design puts in force.
 */
#include "TesselCore/look/GalleryDesign.h"

#include "TesselCore/base/Uuid.h"
#include "TesselCore/look/GalleryCategory.h"

namespace tessel {

std::optional<GalleryDesign> JsonValue<GalleryDesign>::read(const Json& json) {
  if (!json.is_object()) {
    return std::nullopt;
  }
  GalleryDesign design =
      readFieldsLeniently(json, GalleryDesign{.category = std::string(GalleryCategory::mineID)});
  // Asks about the member itself, because after the lenient read design.id no longer tells whether
  // the id was readable.
  if (!readMemberLeniently<std::string>(json, fieldName(&GalleryDesign::id))) {
    design.id = Uuid::random().text();
  }
  return design;
}

KeyLook GalleryDesign::appliedLook() const {
  KeyLook result = look.value_or(KeyLook::standard());
  if (theme.face) {
    result.face = *theme.face;
  }
  return result;
}

} // namespace tessel
