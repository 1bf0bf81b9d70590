#include "TesselCore/geometry/PostureLayout.h"

#include "TesselCore/geometry/LenientJson.h"

namespace tessel {
namespace {

constexpr std::string_view keyScaleMember = "keyScale";
constexpr std::string_view keyHeightScaleMember = "keyHeightScale";
constexpr std::string_view fullWidthMember = "fullWidth";
constexpr std::string_view sideMember = "side";
constexpr std::string_view twoHandsMember = "twoHands";
constexpr std::string_view sideContentMember = "sideContent";
constexpr std::string_view barMember = "bar";
constexpr std::string_view qwertyMember = "qwerty";
constexpr std::string_view fullAlphabetMember = "fullAlphabet";

} // namespace

std::optional<PostureLayout> PostureLayout::fromJson(const Json& json) {
  if (!json.is_object()) {
    return std::nullopt;
  }
  return PostureLayout{
      .keyScale = lenientMember<double>(json, keyScaleMember),
      .keyHeightScale = lenientMember<double>(json, keyHeightScaleMember),
      .fullWidth = lenientMember<bool>(json, fullWidthMember),
      .side = lenientMember<PanelSide>(json, sideMember),
      .twoHands = lenientMember<bool>(json, twoHandsMember),
      .sideContent = lenientMember<LeftSide>(json, sideContentMember),
      .bar = lenientMember<std::vector<BarItem>>(json, barMember),
      .qwerty = lenientMember<TwoHandsQwerty>(json, qwertyMember),
      .fullAlphabet = lenientMember<bool>(json, fullAlphabetMember),
  };
}

Json PostureLayout::toJson() const {
  Json json = Json::object();
  writeOptional(json, keyScaleMember, keyScale);
  writeOptional(json, keyHeightScaleMember, keyHeightScale);
  writeOptional(json, fullWidthMember, fullWidth);
  writeOptional(json, sideMember, side);
  writeOptional(json, twoHandsMember, twoHands);
  writeOptional(json, sideContentMember, sideContent);
  writeOptional(json, barMember, bar);
  writeOptional(json, qwertyMember, qwerty);
  writeOptional(json, fullAlphabetMember, fullAlphabet);
  return json;
}

} // namespace tessel
