/*
 * Routes the library's reports to one process-wide hook. setLogHook swaps the shared pointer under
 * hookMutex, and logMessage copies it under the same lock before calling the hook. Without a hook,
 * only a fatal report is written out.
 */
#include "TesselCore/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace tessel {
namespace {

std::mutex hookMutex;
// Shared so that a report in flight keeps the hook it started with while another thread sets a
// new one.
std::shared_ptr<const LogHook> currentHook;

void writeToStandardError(LogLevel level, std::string_view area, std::string_view message) {
  std::string line = "tessel ";
  line.append(toRaw(level)).append(" ").append(area).append(": ").append(message);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

LogHook setLogHook(LogHook hook) {
  // An empty hook is stored as a null pointer, so logMessage has a single test for having no hook.
  auto replacement = hook ? std::make_shared<const LogHook>(std::move(hook)) : nullptr;
  const std::lock_guard lock(hookMutex);
  auto previous = std::exchange(currentHook, std::move(replacement));
  return previous ? *previous : LogHook();
}

void logMessage(LogLevel level, std::string_view area, std::string_view message) {
  std::shared_ptr<const LogHook> hook;
  {
    // The lock covers only the copy: a hook that itself logs or sets a hook would otherwise
    // deadlock on this non-recursive mutex.
    const std::lock_guard lock(hookMutex);
    hook = currentHook;
  }
  if (hook) {
    (*hook)(level, area, message);
  } else if (level == LogLevel::fatal) {
    writeToStandardError(level, area, message);
  }
}

void logFatal(std::string_view area, std::string_view message) {
  logMessage(LogLevel::fatal, area, message);
  std::abort();
}

LogHook standardErrorLog() {
  return writeToStandardError;
}

} // namespace tessel
