#include "TesselCore/look/GalleryLayout.h"

#include "TesselCore/geometry/LenientJson.h"

namespace tessel {
namespace {

constexpr std::string_view sideMember = "side";
constexpr std::string_view keyScaleMember = "keyScale";
constexpr std::string_view keyHeightScaleMember = "keyHeightScale";
constexpr std::string_view sideContentMember = "sideContent";
constexpr std::string_view twoHandsMember = "twoHands";
constexpr std::string_view fullAlphabetMember = "fullAlphabet";
constexpr std::string_view fullWidthMember = "fullWidth";

} // namespace

std::optional<GalleryLayout> GalleryLayout::fromJson(const Json& json) {
  return GalleryLayout{
      .side = lenientMember<PanelSide>(json, sideMember),
      .keyScale = lenientMember<double>(json, keyScaleMember),
      .keyHeightScale = lenientMember<double>(json, keyHeightScaleMember),
      .sideContent = lenientMember<LeftSide>(json, sideContentMember),
      .twoHands = lenientMember<bool>(json, twoHandsMember),
      .fullAlphabet = lenientMember<bool>(json, fullAlphabetMember),
      .fullWidth = lenientMember<bool>(json, fullWidthMember),
  };
}

Json GalleryLayout::toJson() const {
  Json json = Json::object();
  writeOptional(json, sideMember, side);
  writeOptional(json, keyScaleMember, keyScale);
  writeOptional(json, keyHeightScaleMember, keyHeightScale);
  writeOptional(json, sideContentMember, sideContent);
  writeOptional(json, twoHandsMember, twoHands);
  writeOptional(json, fullAlphabetMember, fullAlphabet);
  writeOptional(json, fullWidthMember, fullWidth);
  return json;
}

} // namespace tessel
