/*
 * Loading and saving build their key through the same function, so a method saved for one posture
 * is read back from where it was written.
 */
#include "TesselCore/input/JapaneseMethod.h"

namespace tessel {

std::string japaneseMethodKey(RomajiPosture posture) {
  // The prefix is a view, copied because + does not join views before C++26.
  return std::string(japaneseMethodKeyPrefix) + std::string(toRaw(posture));
}

JapaneseMethod loadJapaneseMethod(const PreferenceSuite& defaults, RomajiPosture posture) {
  const auto stored = defaults.string(japaneseMethodKey(posture));
  if (!stored) {
    return JapaneseMethod::flick;
  }
  return fromRaw<JapaneseMethod>(*stored).value_or(JapaneseMethod::flick);
}

bool save(JapaneseMethod method, PreferenceSuite& defaults, RomajiPosture posture) {
  return defaults.set(japaneseMethodKey(posture), std::string(toRaw(method)));
}

} // namespace tessel
