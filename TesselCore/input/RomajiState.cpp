/*
 * Keeps one text preference per posture; loading and saving build the key through the same
 * function, so a saved state is found again.
 */
#include "TesselCore/input/RomajiState.h"

namespace tessel {

std::string romajiStateKey(RomajiPosture posture) {
  return std::string(romajiStateKeyPrefix) + std::string(toRaw(posture));
}

RomajiState loadRomajiState(const PreferenceSuite& defaults, RomajiPosture posture) {
  auto stored = defaults.string(romajiStateKey(posture));
  // Only an absent value reaches the closed phone's key; a stored text that fails to parse does
  // not.
  if (!stored && posture == RomajiPosture::closedLandscape) {
    stored = defaults.string(romajiStateKey(RomajiPosture::closed));
  }
  if (!stored) {
    return RomajiState::latin;
  }
  return fromRaw<RomajiState>(*stored).value_or(RomajiState::latin);
}

bool save(RomajiState state, PreferenceSuite& defaults, RomajiPosture posture) {
  return defaults.set(romajiStateKey(posture), std::string(toRaw(state)));
}

} // namespace tessel
