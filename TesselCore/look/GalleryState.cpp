/*
 * Stores the gallery's undo state as JSON and reads it back, nesting whole snapshots under
 * "previous" and "base". One unusable member rejects the entire state.
 */
#include "TesselCore/look/GalleryState.h"

namespace tessel {
namespace {

constexpr std::string_view previousMember = "previous";
constexpr std::string_view baseMember = "base";
constexpr std::string_view appliedLayoutsMember = "appliedLayouts";
constexpr std::string_view appliedIDMember = "appliedID";

} // namespace

std::optional<GalleryState> GalleryState::fromJson(const Json& json) {
  JsonReader reader(json);
  GalleryState state{
      .previous = reader.optional<GallerySnapshot>(previousMember),
      .base = reader.required<GallerySnapshot>(baseMember),
      .appliedLayouts = reader.optional<PostureLayouts>(appliedLayoutsMember),
      .appliedID = reader.optional<std::string>(appliedIDMember),
  };
  // The state may be incomplete until ok() has confirmed that base was there and that each present
  // member was readable.
  return reader.ok() ? std::optional(std::move(state)) : std::nullopt;
}

Json GalleryState::toJson() const {
  Json json = Json::object();
  writeOptional(json, previousMember, previous);
  // Written even when the snapshot is empty, because fromJson refuses a state without it.
  writeMember(json, baseMember, base);
  writeOptional(json, appliedLayoutsMember, appliedLayouts);
  writeOptional(json, appliedIDMember, appliedID);
  return json;
}

} // namespace tessel
