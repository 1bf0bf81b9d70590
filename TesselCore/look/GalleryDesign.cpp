#include "TesselCore/look/GalleryDesign.h"

#include "TesselCore/base/Uuid.h"
#include "TesselCore/geometry/LenientJson.h"

namespace tessel {
namespace {

constexpr std::string_view idMember = "id";
constexpr std::string_view nameMember = "name";
constexpr std::string_view noteMember = "note";
constexpr std::string_view categoryMember = "category";
constexpr std::string_view themeMember = "theme";
constexpr std::string_view layoutMember = "layout";
constexpr std::string_view lookMember = "look";

} // namespace

std::optional<GalleryDesign> GalleryDesign::fromJson(const Json& json) {
  if (!json.is_object()) {
    return std::nullopt;
  }
  auto id = lenientMember<std::string>(json, idMember);
  return GalleryDesign{
      .id = id ? std::move(*id) : Uuid::random().text(),
      .name = lenientMember<std::string>(json, nameMember).value_or(""),
      .note = lenientMember<std::string>(json, noteMember).value_or(""),
      .category =
          lenientMember<std::string>(json, categoryMember).value_or(std::string(mineCategory)),
      .theme = lenientMember<KeyTheme>(json, themeMember).value_or(KeyTheme{}),
      .layout = lenientMember<GalleryLayout>(json, layoutMember).value_or(GalleryLayout{}),
      .look = lenientMember<KeyLook>(json, lookMember),
  };
}

Json GalleryDesign::toJson() const {
  Json json = Json::object();
  writeMember(json, idMember, id);
  writeMember(json, nameMember, name);
  writeMember(json, noteMember, note);
  writeMember(json, categoryMember, category);
  writeMember(json, themeMember, theme);
  writeMember(json, layoutMember, layout);
  writeOptional(json, lookMember, look);
  return json;
}

} // namespace tessel
