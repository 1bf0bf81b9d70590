/*
 * Converts a panel position to and from a JSON object, with the member names shared by both
 * directions.
 */
#include "TesselCore/geometry/PanelPosition.h"

namespace tessel {
namespace {

constexpr std::string_view sideMember = "side";
constexpr std::string_view marginMember = "margin";

} // namespace

std::optional<PanelPosition> PanelPosition::fromJson(const Json& json) {
  JsonReader reader(json);
  PanelPosition position{
      .side = reader.required<PanelSide>(sideMember),
      .margin = reader.required<double>(marginMember),
  };
  // Checked once after both reads, so one bad member rejects the whole position.
  return reader.ok() ? std::optional(position) : std::nullopt;
}

Json PanelPosition::toJson() const {
  Json json = Json::object();
  writeMember(json, sideMember, side);
  writeMember(json, marginMember, margin);
  return json;
}

} // namespace tessel
