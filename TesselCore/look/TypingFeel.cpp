#include "TesselCore/look/TypingFeel.h"

namespace tessel {
namespace {

constexpr std::string_view hapticStrengthMember = "hapticStrength";
constexpr std::string_view hapticStyleMember = "hapticStyle";
constexpr std::string_view keySoundMember = "keySound";
constexpr std::string_view keySoundVolumeMember = "keySoundVolume";
constexpr std::string_view hapticPercentMember = "hapticPercent";
constexpr std::string_view volumePercentMember = "volumePercent";

} // namespace

std::optional<TypingFeel> TypingFeel::fromJson(const Json& json) {
  JsonReader reader(json);
  TypingFeel feel{
      .hapticStrength = reader.required<HapticStrength>(hapticStrengthMember),
      .hapticStyle = reader.required<HapticStyle>(hapticStyleMember),
      .keySound = reader.required<KeySound>(keySoundMember),
      .keySoundVolume = reader.required<KeySoundVolume>(keySoundVolumeMember),
      .hapticPercent = reader.optional<std::int64_t>(hapticPercentMember),
      .volumePercent = reader.optional<std::int64_t>(volumePercentMember),
  };
  return reader.ok() ? std::optional(feel) : std::nullopt;
}

Json TypingFeel::toJson() const {
  Json json = Json::object();
  writeMember(json, hapticStrengthMember, hapticStrength);
  writeMember(json, hapticStyleMember, hapticStyle);
  writeMember(json, keySoundMember, keySound);
  writeMember(json, keySoundVolumeMember, keySoundVolume);
  writeOptional(json, hapticPercentMember, hapticPercent);
  writeOptional(json, volumePercentMember, volumePercent);
  return json;
}

} // namespace tessel
