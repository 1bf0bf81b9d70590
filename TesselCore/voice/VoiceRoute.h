#pragma once
// Where dictation runs when the user starts it: inside the keyboard, in the host app (through
// the voice link), or nowhere yet because the keyboard first shows its full-access guide; and
// when a dictation inside the keyboard must stop because memory runs out.

#include <optional>

namespace tessel {

enum class VoiceRoute { inKeyboard, app, fullAccessGuide };

namespace VoiceRoutes {

// Free memory, in megabytes, needed to start inside the keyboard and below which a running
// dictation there stops.
inline constexpr double neededRoomMB = 40;
inline constexpr double stopBelowMB = 20;

// The facts the keyboard gathers before it starts dictation.
struct Input {
  bool fullAccess = false;  // the keyboard has full access
  bool settingOn = false;   // the user's setting for dictation inside the keyboard is on
  bool warmSession = false; // the host app already runs a dictation session
  bool micGranted = false;  // microphone permission
  bool localeReady = false; // the speech locale needed is ready
  bool osVerified = false;  // the system version is verified for dictation in the keyboard
  std::optional<double> memoryRoomMB; // free memory, when known
  bool crashedLastTime = false;       // the last dictation inside the keyboard ended in a crash

  bool operator==(const Input&) const = default;
};

// Inside the keyboard when every condition holds and the free memory is unknown or at least
// neededRoomMB; else the host app with full access, the guide without it.
VoiceRoute decide(const Input& input);

// True when the free memory is known and below stopBelowMB.
bool shouldStop(std::optional<double> roomMB);

} // namespace VoiceRoutes

} // namespace tessel
