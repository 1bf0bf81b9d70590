/*
 * Runs pending Qt events and checks an adapter that has no input source: its idle time is unknown
 * and its monitor stays silent.
 */
#include "Quillon/testing/InputActivityChecks.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quillon::harness {

void letTheLoopRun() {
  // Handling one event can post another, so a single pass might miss it; a pass does not wait when
  // nothing is pending.
  for (int turn = 0; turn < 3; ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

void expectUnknownIdleAndSilentMonitor(InputActivity& activity) {
  EXPECT_EQ(activity.secondsSinceLastInput(), InputActivity::unknownIdleSeconds);
  int calls = 0;
  activity.installNextInputMonitor([&] { ++calls; });
  EXPECT_TRUE(activity.hasNextInputMonitor());
  letTheLoopRun();
  activity.removeNextInputMonitor();
  EXPECT_FALSE(activity.hasNextInputMonitor());
  EXPECT_EQ(calls, 0);
}

} // namespace quillon::harness
