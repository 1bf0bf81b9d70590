/*
 * Reads and writes a BarItem as a JSON object with two members.
 */
#include "TesselCore/geometry/BarItem.h"

namespace tessel {
namespace {

// The same two names stand in jsonFields<BarItem>, so a rename has to touch both places.
constexpr std::string_view kindMember = "kind";
constexpr std::string_view columnMember = "column";

} // namespace

std::optional<BarItem> BarItem::fromJson(const Json& json) {
  JsonReader reader(json);
  BarItem item{
      .kind = reader.required<Kind>(kindMember),
      .column = reader.required<double>(columnMember),
  };
  // Checked after both reads, so an item with a failed member is not returned.
  return reader.ok() ? std::optional(item) : std::nullopt;
}

Json BarItem::toJson() const {
  Json json = Json::object();
  writeMember(json, kindMember, kind);
  writeMember(json, columnMember, column);
  return json;
}

} // namespace tessel
