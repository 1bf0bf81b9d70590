/*
 * Picks the route from the given facts alone and judges a running dictation by its free memory;
 * neither function keeps state.
 */
#include "TesselCore/voice/VoiceRoute.h"

namespace tessel::VoiceRoutes {

VoiceRoute decide(const Input& input) {
  const bool keyboardPossible = input.fullAccess && input.settingOn && !input.warmSession &&
                                input.micGranted && input.localeReady && input.osVerified &&
                                !input.crashedLastTime;
  if (!keyboardPossible) {
    return input.fullAccess ? VoiceRoute::app : VoiceRoute::fullAccessGuide;
  }
  // Exactly 40 is enough. A NaN compares false and so counts like unknown memory.
  return input.memoryRoomMB && *input.memoryRoomMB < neededRoomMB ? VoiceRoute::app
                                                                  : VoiceRoute::inKeyboard;
}

// The limit is lower than the one for starting: at 30 MB decide picks the app, but a running
// dictation goes on.
bool shouldStop(std::optional<double> roomMB) {
  return roomMB && *roomMB < stopBelowMB;
}

} // namespace tessel::VoiceRoutes
