#include "TesselCore/geometry/KeyMetrics.h"

namespace tessel {
namespace {

constexpr std::string_view sideKeyWidthMember = "sideKeyWidth";
constexpr std::string_view centerKeyWidthMember = "centerKeyWidth";
constexpr std::string_view keyHeightMember = "keyHeight";
constexpr std::string_view gapMember = "gap";

} // namespace

KeyMetrics KeyMetrics::scaled(double factor) const {
  return {sideKeyWidth * factor, centerKeyWidth * factor, keyHeight * factor, gap * factor};
}

std::optional<KeyMetrics> KeyMetrics::fromJson(const Json& json) {
  JsonReader reader(json);
  KeyMetrics metrics{
      .sideKeyWidth = reader.required<double>(sideKeyWidthMember),
      .centerKeyWidth = reader.required<double>(centerKeyWidthMember),
      .keyHeight = reader.required<double>(keyHeightMember),
      .gap = reader.required<double>(gapMember),
  };
  return reader.ok() ? std::optional(metrics) : std::nullopt;
}

Json KeyMetrics::toJson() const {
  Json json = Json::object();
  writeMember(json, sideKeyWidthMember, sideKeyWidth);
  writeMember(json, centerKeyWidthMember, centerKeyWidth);
  writeMember(json, keyHeightMember, keyHeight);
  writeMember(json, gapMember, gap);
  return json;
}

} // namespace tessel
