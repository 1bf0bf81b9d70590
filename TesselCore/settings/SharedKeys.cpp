#include "TesselCore/settings/SharedKeys.h"

#include <algorithm>

namespace tessel::SharedKeys {
namespace {

constexpr std::string_view japanesePrefix = "ja";

std::string joined(std::string_view prefix, std::string_view name) {
  std::string key(prefix);
  key += name;
  return key;
}

char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters lower-case to "j" and "a", so an ASCII fold of the first two bytes answers
// the question for any tag.
bool beginsWithJapanese(std::string_view tag) {
  return tag.size() >= japanesePrefix.size() &&
         std::equal(
             japanesePrefix.begin(), japanesePrefix.end(), tag.begin(),
             [](char prefixChar, char tagChar) { return prefixChar == asciiLower(tagChar); });
}

} // namespace

std::string keyboardArea(bool open, bool landscape) {
  std::string key = joined("tessel.keyboardArea.", open ? "open" : "closed");
  key += '.';
  key += landscape ? "landscape" : "portrait";
  return key;
}

std::string postureArea(BuilderPosture posture) {
  return joined("tessel.area.", toRaw(posture));
}

std::string areaOriginX(BuilderPosture posture) {
  return joined("tessel.areaOriginX.", toRaw(posture));
}

std::string placedFrames(BuilderPosture posture) {
  return joined("tessel.diag.frames.", toRaw(posture));
}

std::string builderFrames(BuilderPosture posture) {
  return joined("tessel.diag.builderFrames.", toRaw(posture));
}

bool defaultNoKana(std::span<const std::string> languages) {
  return std::none_of(languages.begin(), languages.end(),
                      [](const std::string& tag) { return beginsWithJapanese(tag); });
}

} // namespace tessel::SharedKeys
