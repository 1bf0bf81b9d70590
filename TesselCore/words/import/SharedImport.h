#pragma once
// What the keyboard and its host app share about dictionary imports: an advisory log file in
// the app-group container and the name of a preference key.

#include <cstddef>
#include <string>
#include <string_view>

#include "TesselCore/base/Moment.h"

namespace tessel::SharedImport {

// The preference key about a just-finished import; its value lies outside this library.
inline constexpr std::string_view justImportedKey = "tessel.dictionary.justImported";
// The log, inside the app-group container.
inline constexpr std::string_view logFolder = "Library";
inline constexpr std::string_view logName = "import-log.txt";
inline constexpr std::size_t maxLogLines = 50;

// "2026-03-01T09:15:00Z": the moment in UTC to whole seconds.
std::string timeStamp(Moment moment);

// Appends "<time stamp> <text>" to the group's import log, keeping its last 50 lines. Does
// nothing without a container or without its Library folder; every failure is swallowed.
// Appends from several processes are serialised by a lock file beside the log.
void log(std::string_view text, std::string_view group, const Clock& clock = Moment::now);

} // namespace tessel::SharedImport
