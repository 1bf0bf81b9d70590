#pragma once
// The phone side's diagnostic log of the relay: the newest lines, kept in the app group.

#include <cstddef>
#include <string_view>

#include "TesselCore/base/Moment.h"
#include "TesselCore/base/PreferenceSuite.h"

namespace tessel::MacRelayLog {

inline constexpr std::string_view key = "tessel.diag.macRelay";
inline constexpr std::size_t maxLines = 200;

// Appends "MM/dd HH:mm:ss <tag> <text>" (local time) to the log in the app group's suite;
// does nothing when the app group has no suite.
void add(std::string_view tag, std::string_view text);

// Same, into the given suite at the given moment.
void add(PreferenceSuite& suite, std::string_view tag, std::string_view text, Moment now);

} // namespace tessel::MacRelayLog
