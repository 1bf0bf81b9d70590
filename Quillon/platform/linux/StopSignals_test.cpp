#include "Quillon/platform/linux/StopSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"

namespace quillon {
namespace {

// The handler that a signal has now.
sighandler_t currentHandler(int signal) {
  struct sigaction action {};
  ::sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

std::string nameOf(int signal) {
  return std::string("SIG") + sigabbrev_np(signal);
}

// A handler of the test's own, to be given back.
void earlierHandler(int) {}

TEST(StopSignals, EachSignalReachesTheEventLoopOnceAndASecondEndsTheProcess) {
  fake::ensureCoreApplication();
  for (const int signal : StopSignals::handled) {
    SCOPED_TRACE(nameOf(signal));
    std::vector<int> stops;
    StopSignals stopSignals;
    ASSERT_TRUE(stopSignals.isInstalled());
    stopSignals.deliverTo([&stops](int stopped) { stops.push_back(stopped); });

    ASSERT_EQ(std::raise(signal), 0);
    // Not from inside the handler: only once the event loop runs.
    EXPECT_TRUE(stops.empty());
    ASSERT_TRUE(fake::waitFor([&] { return !stops.empty(); }));
    EXPECT_EQ(stops, std::vector<int>{signal});
    // Should quitting hang, the next signal of the kind is the default's again.
    EXPECT_EQ(currentHandler(signal), SIG_DFL);
  }
}

TEST(StopSignals, UntilTheEventLoopTakesThemSignalsEndTheStartAtOnce) {
  fake::ensureCoreApplication();
  StopSignals stopSignals;
  ASSERT_TRUE(stopSignals.isInstalled());
  std::atomic<int> earlyStop{0};
  stopSignals.endEarlyStopsWith([&earlyStop](int stopped) { earlyStop = stopped; });
  // As while Qt's platform waits for a display: no event loop runs.
  ASSERT_EQ(std::raise(SIGTERM), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (earlyStop == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(earlyStop, SIGTERM);

  // From the event loop's taking over, the loop has them.
  std::vector<int> stops;
  stopSignals.deliverTo([&stops](int stopped) { stops.push_back(stopped); });
  ASSERT_EQ(std::raise(SIGINT), 0);
  ASSERT_TRUE(fake::waitFor([&] { return !stops.empty(); }));
  EXPECT_EQ(stops, std::vector<int>{SIGINT});
  EXPECT_EQ(earlyStop, SIGTERM);
}

TEST(StopSignals, ASignalBeforeTheEventLoopIsDeliveredOnceItRuns) {
  fake::ensureCoreApplication();
  StopSignals stopSignals;
  ASSERT_TRUE(stopSignals.isInstalled());
  // As while the app starts: the signal comes before anyone takes it.
  ASSERT_EQ(std::raise(SIGTERM), 0);
  QCoreApplication::processEvents();
  std::vector<int> stops;
  stopSignals.deliverTo([&stops](int stopped) { stops.push_back(stopped); });
  EXPECT_TRUE(stops.empty());
  ASSERT_TRUE(fake::waitFor([&] { return !stops.empty(); }));
  EXPECT_EQ(stops, std::vector<int>{SIGTERM});
}

TEST(StopSignals, ASignalHeldBackBeforeTheInstanceWaitsForIt) {
  fake::ensureCoreApplication();
  // One that the thread blocked already is none of StopSignals' business.
  sigset_t alreadyBlocked;
  sigemptyset(&alreadyBlocked);
  sigaddset(&alreadyBlocked, SIGINT);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &alreadyBlocked, nullptr), 0);

  StopSignals::holdBack();
  // As in the program's first moments: with the default action, this would end the test.
  ASSERT_EQ(std::raise(SIGTERM), 0);
  std::vector<int> stops;
  {
    StopSignals stopSignals;
    ASSERT_TRUE(stopSignals.isInstalled());
    sigset_t blocked;
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &blocked), 0);
    EXPECT_EQ(sigismember(&blocked, SIGTERM), 0);
    EXPECT_EQ(sigismember(&blocked, SIGINT), 1);
    stopSignals.deliverTo([&stops](int stopped) { stops.push_back(stopped); });
    ASSERT_TRUE(fake::waitFor([&] { return !stops.empty(); }));
  }
  EXPECT_EQ(stops, std::vector<int>{SIGTERM});
  ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &alreadyBlocked, nullptr), 0);
}

TEST(StopSignals, GivesTheSignalsBackTheirEarlierHandlers) {
  fake::ensureCoreApplication();
  for (const int signal : StopSignals::handled) {
    std::signal(signal, earlierHandler);
  }
  {
    StopSignals stopSignals;
    ASSERT_TRUE(stopSignals.isInstalled());
    for (const int signal : StopSignals::handled) {
      EXPECT_NE(currentHandler(signal), earlierHandler) << nameOf(signal);
    }
  }
  for (const int signal : StopSignals::handled) {
    EXPECT_EQ(currentHandler(signal), earlierHandler) << nameOf(signal);
    std::signal(signal, SIG_DFL);
  }
}

TEST(StopSignals, LeavesASignalIgnoredAtStartIgnored) {
  fake::ensureCoreApplication();
  // As in a background job of a non-interactive shell.
  std::signal(SIGINT, SIG_IGN);
  {
    std::vector<int> stops;
    StopSignals stopSignals;
    ASSERT_TRUE(stopSignals.isInstalled());
    stopSignals.deliverTo([&stops](int stopped) { stops.push_back(stopped); });
    EXPECT_EQ(currentHandler(SIGINT), SIG_IGN);
    EXPECT_NE(currentHandler(SIGTERM), SIG_DFL);

    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(fake::waitFor([&] { return !stops.empty(); }));
    EXPECT_EQ(stops, std::vector<int>{SIGTERM});
  }
  EXPECT_EQ(currentHandler(SIGINT), SIG_IGN);
  EXPECT_EQ(currentHandler(SIGTERM), SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}

} // namespace
} // namespace quillon
