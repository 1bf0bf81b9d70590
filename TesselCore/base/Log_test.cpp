/*
 * Checks the log hook that all threads share: which reports reach it, what is written when none is
 * set, that a fatal report ends the process, and that the hook can be replaced while other threads
 * report. setLogHook hands back the hook it replaces; LogHookGuard keeps that one for its scope,
 * so each test leaves the hook as it found it.
 */
#include "TesselCore/base/Log.h"

#include <gtest/gtest.h>

#include <atomic>

#include <string>
#include <thread>
#include <vector>

namespace tessel {
namespace {

struct Report {
  LogLevel level;
  std::string area;
  std::string message;

  bool operator==(const Report&) const = default;
};

// Restores the hook the test found.
class LogHookGuard {
public:
  explicit LogHookGuard(LogHook hook) : previous_(setLogHook(std::move(hook))) {}
  ~LogHookGuard() { setLogHook(std::move(previous_)); }
  // A copy would put the same earlier hook back a second time, at the end of its own scope.
  LogHookGuard(const LogHookGuard&) = delete;
  LogHookGuard& operator=(const LogHookGuard&) = delete;

private:
  LogHook previous_;
};

TEST(Log, ReportsReachTheHookSetAndNothingElse) {
  std::vector<Report> reports;
  {
    const LogHookGuard guard([&](LogLevel level, std::string_view area, std::string_view text) {
      // The entries are compared after the calls have returned, so the views are copied into
      // strings.
      reports.push_back({level, std::string(area), std::string(text)});
    });
    logMessage(LogLevel::warning, "base.icu", "first");
    logMessage(LogLevel::error, "base.files", "second");
  }
  logMessage(LogLevel::error, "base.files", "after the hook was taken back");
  EXPECT_EQ(reports, (std::vector<Report>{{LogLevel::warning, "base.icu", "first"},
                                          {LogLevel::error, "base.files", "second"}}));
}

TEST(Log, WithoutAHookOnlyFatalReportsAreWritten) {
  const LogHookGuard guard(nullptr);
  testing::internal::CaptureStderr();
  logMessage(LogLevel::error, "base.icu", "silent");
  logMessage(LogLevel::fatal, "voice.cleanup", "the last trace");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tessel fatal voice.cleanup: the last trace\n");

  // Guards unwind in reverse order: this one puts the null hook back, then the first restores the
  // hook from before the test.
  const LogHookGuard toStandardError(standardErrorLog());
  testing::internal::CaptureStderr();
  logMessage(LogLevel::info, "base", "written");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tessel info base: written\n");
}

TEST(LogDeathTest, AFatalReportStopsTheProcessAfterReachingStandardError) {
  const LogHookGuard guard(nullptr);
  EXPECT_DEATH(logFatal("input.romaji", "table broken"), "tessel fatal input.romaji: table broken");
}

TEST(Log, HooksMaySwapWhileOtherThreadsReport) {
  std::atomic<int> received = 0;
  const LogHookGuard guard([&](LogLevel, std::string_view, std::string_view) { ++received; });
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([] {
      for (int index = 0; index < 1000; ++index) {
        logMessage(LogLevel::info, "test", "report");
      }
    });
  }
  for (int swap = 0; swap < 100; ++swap) {
    // Each replacement adds to the same counter, so a report counts once whichever hook receives
    // it.
    setLogHook([&](LogLevel, std::string_view, std::string_view) { ++received; });
  }
  // Joined before the count is read and before the guard and counter go away; 4 threads of 1000
  // reports make 4000.
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(received.load(), 4000);
}

} // namespace
} // namespace tessel
