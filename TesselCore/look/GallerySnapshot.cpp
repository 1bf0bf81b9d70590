/*
 * Turns a snapshot into a JSON object and back, leaving out absent members.
 */
#include "TesselCore/look/GallerySnapshot.h"

namespace tessel {
namespace {

// Both directions use these names, so renaming one would make the member in stored snapshots read
// as absent.
constexpr std::string_view lookMember = "look";
constexpr std::string_view themeMember = "theme";
constexpr std::string_view postureLayoutsMember = "postureLayouts";

} // namespace

std::optional<GallerySnapshot> GallerySnapshot::fromJson(const Json& json) {
  JsonReader reader(json);
  GallerySnapshot snapshot{
      .look = reader.optional<KeyLook>(lookMember),
      .theme = reader.optional<KeyTheme>(themeMember),
      .postureLayouts = reader.optional<PostureLayouts>(postureLayoutsMember),
  };
  // Asked after the last read, because an unreadable member and a missing one differ only in what
  // ok() reports.
  return reader.ok() ? std::optional(std::move(snapshot)) : std::nullopt;
}

Json GallerySnapshot::toJson() const {
  Json json = Json::object();
  writeOptional(json, lookMember, look);
  writeOptional(json, themeMember, theme);
  writeOptional(json, postureLayoutsMember, postureLayouts);
  return json;
}

} // namespace tessel
