#include "TesselCore/look/GalleryDesign.h"

#include "TesselCore/base/Uuid.h"

namespace tessel {

std::optional<GalleryDesign> JsonValue<GalleryDesign>::read(const Json& json) {
  if (!json.is_object()) {
    return std::nullopt;
  }
  GalleryDesign design = readFieldsLeniently(
      json, GalleryDesign{.category = std::string(GalleryDesign::mineCategory)});
  if (!readMemberLeniently<std::string>(json, fieldName(&GalleryDesign::id))) {
    design.id = Uuid::random().text();
  }
  return design;
}

} // namespace tessel
