#include "Quillon/platform/linux/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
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

TEST(StopSignals, EachSignalReachesTheEventLoopOnceAndASecondEndsTheProcess) {
  fake::ensureCoreApplication();
  for (const int signal : StopSignals::handled) {
    SCOPED_TRACE(nameOf(signal));
    std::vector<int> stops;
    StopSignals stopSignals([&stops](int stopped) { stops.push_back(stopped); });
    ASSERT_TRUE(stopSignals.isInstalled());

    ASSERT_EQ(std::raise(signal), 0);
    // Not from inside the handler: only once the event loop runs.
    EXPECT_TRUE(stops.empty());
    ASSERT_TRUE(fake::waitFor([&] { return !stops.empty(); }));
    EXPECT_EQ(stops, std::vector<int>{signal});
    // Should quitting hang, the next signal of the kind is the default's again.
    EXPECT_EQ(currentHandler(signal), SIG_DFL);
  }
}

TEST(StopSignals, GivesTheSignalsBackTheirEarlierHandlers) {
  fake::ensureCoreApplication();
  for (const int signal : StopSignals::handled) {
    std::signal(signal, SIG_IGN);
  }
  {
    StopSignals stopSignals([](int) {});
    ASSERT_TRUE(stopSignals.isInstalled());
    for (const int signal : StopSignals::handled) {
      EXPECT_NE(currentHandler(signal), SIG_IGN) << nameOf(signal);
    }
  }
  for (const int signal : StopSignals::handled) {
    EXPECT_EQ(currentHandler(signal), SIG_IGN) << nameOf(signal);
    std::signal(signal, SIG_DFL);
  }
}

} // namespace
} // namespace quillon
