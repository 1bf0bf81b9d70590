/*
 * Converts the saved settings to a JSON object and back. Reading collects the members through one
 * reader and judges them together at the end; writing puts down the required members and those
 * optionals that hold a value. Both directions take the member names from the same constants, so
 * they cannot drift apart.
 */
#include "TesselCore/geometry/IPhoneSizeFit.h"

namespace tessel::IPhoneSizeFit {
namespace {

// These names are part of the stored form: after a renaming, backups written earlier would no
// longer read back.
constexpr std::string_view metricsMember = "metrics";
constexpr std::string_view landscapeMetricsMember = "landscapeMetrics";
constexpr std::string_view rightMarginMember = "rightMargin";
constexpr std::string_view bottomMarginMember = "bottomMargin";
constexpr std::string_view panelSideMember = "panelSide";
constexpr std::string_view positionIsOpenMember = "positionIsOpen";
constexpr std::string_view otherPositionMember = "otherPosition";
constexpr std::string_view fullWidthClosedMember = "fullWidthClosed";
constexpr std::string_view fullWidthOpenMember = "fullWidthOpen";
constexpr std::string_view postureLayoutsMember = "postureLayouts";
constexpr std::string_view presetMember = "preset";

} // namespace

std::optional<Backup> Backup::fromJson(const Json& json) {
  JsonReader reader(json);
  // A failed read does not stop the others, so the values here mean nothing until reader.ok() has
  // been asked.
  Backup backup{
      .metrics = reader.required<KeyMetrics>(metricsMember),
      .landscapeMetrics = reader.optional<KeyMetrics>(landscapeMetricsMember),
      .rightMargin = reader.required<double>(rightMarginMember),
      .bottomMargin = reader.required<double>(bottomMarginMember),
      .panelSide = reader.optional<PanelSide>(panelSideMember),
      .positionIsOpen = reader.optional<bool>(positionIsOpenMember),
      .otherPosition = reader.optional<PanelPosition>(otherPositionMember),
      .fullWidthClosed = reader.optional<bool>(fullWidthClosedMember),
      .fullWidthOpen = reader.optional<bool>(fullWidthOpenMember),
      .postureLayouts = reader.optional<PostureLayouts>(postureLayoutsMember),
      .preset = reader.required<Preset>(presetMember),
  };
  // One missing required member, or one present member that does not decode, discards the whole
  // backup instead of restoring half the settings.
  return reader.ok() ? std::optional(std::move(backup)) : std::nullopt;
}

Json Backup::toJson() const {
  Json json = Json::object();
  writeMember(json, metricsMember, metrics);
  // An absent optional has to stay distinguishable from a stored value such as false.
  writeOptional(json, landscapeMetricsMember, landscapeMetrics);
  writeMember(json, rightMarginMember, rightMargin);
  writeMember(json, bottomMarginMember, bottomMargin);
  writeOptional(json, panelSideMember, panelSide);
  writeOptional(json, positionIsOpenMember, positionIsOpen);
  writeOptional(json, otherPositionMember, otherPosition);
  writeOptional(json, fullWidthClosedMember, fullWidthClosed);
  writeOptional(json, fullWidthOpenMember, fullWidthOpen);
  writeOptional(json, postureLayoutsMember, postureLayouts);
  writeMember(json, presetMember, preset);
  return json;
}

} // namespace tessel::IPhoneSizeFit
