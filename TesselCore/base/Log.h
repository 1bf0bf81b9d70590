#pragma once
// What the library has to report. It prints nothing itself: a host that wants the reports sets a
// log hook, and without one they go nowhere. Reports are rare (an ICU installation that cannot
// build what the library needs, a built-in table that does not load), never per keystroke.

#include <functional>
#include <string_view>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class LogLevel {
  info,
  warning,
  error,
  // The library stops the process right after this report (logFatal: a built-in pattern that
  // does not compile). With no hook set it still goes to standard error: it is the only trace
  // left.
  fatal,
};

// The level's name in standardErrorLog's lines.
template <>
inline constexpr auto rawCases<LogLevel> = rawTable<LogLevel>({
    {LogLevel::info, "info"},
    {LogLevel::warning, "warning"},
    {LogLevel::error, "error"},
    {LogLevel::fatal, "fatal"},
});

// Receives each report: its level, the part of the library it comes from ("base.icu", …) and
// the message, UTF-8 on one line. Called on the reporting thread, possibly on several threads
// at once.
using LogHook =
    std::function<void(LogLevel level, std::string_view area, std::string_view message)>;

// Makes `hook` receive the reports from now on (an empty hook silences the library) and returns
// the hook it replaces. Safe to call from any thread.
LogHook setLogHook(LogHook hook);

// Hands a report to the hook; nothing without one (but see LogLevel::fatal).
void logMessage(LogLevel level, std::string_view area, std::string_view message);

// Reports at LogLevel::fatal and stops the process: for a built-in table that cannot work, which
// no input could ever make right.
[[noreturn]] void logFatal(std::string_view area, std::string_view message);

// A hook that writes each report as one line "tessel <level> <area>: <message>" to standard
// error, for command-line tools.
LogHook standardErrorLog();

} // namespace tessel
