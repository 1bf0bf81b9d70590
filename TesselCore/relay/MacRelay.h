#pragma once
// The relay protocol between the phone keyboard and the desktop relay app: constants, the
// wire messages and their line framing, the typing operations, pairing and the readiness rule.

#include <array>
#include <string_view>

#include "TesselCore/relay/KeyNames.h"
#include "TesselCore/relay/LineBuffer.h"
#include "TesselCore/relay/Message.h"
#include "TesselCore/relay/Pairing.h"
#include "TesselCore/relay/Readiness.h"
#include "TesselCore/relay/TypingOp.h"

namespace tessel::MacRelay {

// DNS-SD service type that the desktop advertises.
inline constexpr std::string_view service = "_pennard._tcp";
// TLS pre-shared-key identity.
inline constexpr std::string_view identity = "pennard-relay";
// Preference keys of the phone side; the desktop app never touches them.
inline constexpr std::string_view peerKey = "tessel.mac.peer";
inline constexpr std::string_view keyKey = "tessel.mac.key";
inline constexpr std::string_view autoVoiceKey = "tessel.mac.autoVoiceAt";
// The sender's time-out for an acknowledgement, in seconds; the desktop app does not use it.
inline constexpr double ackTimeout = 2.0;

} // namespace tessel::MacRelay
