/*
 * Builds the preference keys that vary by posture or orientation from a fixed prefix and a suffix,
 * and derives the kana default from the language list.
 */
#include "TesselCore/settings/SharedKeys.h"

#include "TesselCore/base/PreferredLanguages.h"

namespace tessel::SharedKeys {
namespace {

std::string joined(std::string_view prefix, std::string_view name) {
  // Nothing is put between the parts, so each prefix passed in ends with its own dot.
  std::string key(prefix);
  key += name;
  return key;
}

} // namespace

std::string keyboardArea(bool open, bool landscape) {
  // The prefix brings only the first dot, so the second is appended below: (false, true) gives
  // "tessel.keyboardArea.closed.landscape".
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
  return !prefersJapanese(languages);
}

} // namespace tessel::SharedKeys
