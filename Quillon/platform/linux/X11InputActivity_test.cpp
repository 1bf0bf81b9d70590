/*
 * Drives X11InputActivity on the X server of a desktop session, with input sent over separate
 * connections, and checks what idle time it reports and when its monitor wakes. InputSource plays
 * both parts: user() sends what must wake the monitor, xtest() what must not. The monitor is
 * served by a socket notifier and zero timers, so its tests need a QCoreApplication and a turning
 * event loop: waitFor awaits what must happen, letTheLoopRun gives what must not happen its
 * chance. The shared InputActivity contract runs through X11Environment, while device names and a
 * missing display are tested without a server.
 */
#include "Quillon/platform/linux/X11InputActivity.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Quillon/platform/linux/XTestKeyboard.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/X11InputSource.h"
#include "Quillon/testing/fixtures/InputActivityChecks.h"
#include "Quillon/testing/fixtures/InputActivityContract.h"

// Xlib defines None, Status, KeyPress… as macros: after every C++ header.
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>

namespace quillon {
namespace {

using fake::waitFor;
using harness::InputSource;
using harness::letTheLoopRun;

class X11InputActivityTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!desktop_.available()) {
      GTEST_SKIP() << desktop_.whyNot();
    }
  }

  // QCoreApplication keeps referring to argc and argv, so they are members declared before it and
  // destroyed after it.
  int argc_ = 1;
  char name_[16] = "x11_tests";
  char* argv_[1] = {name_};
  QCoreApplication application_{argc_, argv_};
  // Declared before the clients, so that it outlives their connections.
  harness::DesktopSession desktop_;
};

// The match is on the end of the name: "XTEST keyboard of a tablet" contains the words but does
// not end in them.
TEST(X11InputActivityDevices, RecognisesXTestDevicesByName) {
  const struct {
    const char* name;
    bool xtest;
  } cases[] = {
      {"Virtual core XTEST keyboard", true},
      {"Virtual core XTEST pointer", true},
      {"Second seat XTEST keyboard", true},
      {"Virtual core keyboard", false},
      {"Virtual core pointer", false},
      {"Xvfb keyboard", false},
      {"AT Translated Set 2 keyboard", false},
      {"XTEST keyboard of a tablet", false},
      {"", false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(X11InputActivity::isXTestDeviceName(testCase.name), testCase.xtest);
  }
}

TEST_F(X11InputActivityTest, IdleTimeGrowsWhileQuietAndDropsAfterSynthesisedInput) {
  X11InputActivity activity(desktop_.display());
  XTestKeyboard keyboard(desktop_.display());
  ASSERT_TRUE(activity.isConnected());

  const double start = activity.secondsSinceLastInput();
  // unknownIdleSeconds is also the answer when the screen saver query fails, so a smaller value
  // shows that the server replied.
  ASSERT_LT(start, InputActivity::unknownIdleSeconds);
  double quiet = start;
  ASSERT_TRUE(waitFor([&] {
    quiet = activity.secondsSinceLastInput();
    return quiet > start;
  }));

  // The server's idle time is reset by XTest keys too, though they leave a monitor asleep.
  // Comparing with quiet rather than start leaves room for a drop: if start was 0, quiet is at
  // least 0.001 and a fresh 0 is still below it.
  ASSERT_TRUE(keyboard.pressKey("left"));
  EXPECT_LT(activity.secondsSinceLastInput(), quiet);
}

TEST_F(X11InputActivityTest, MonitorFiresOnceOnTheFirstUserInputOfEachKind) {
  X11InputActivity activity(desktop_.display());
  InputSource input(desktop_.display());
  ASSERT_TRUE(input.hasUserDevices());

  for (const auto kind :
       {InputSource::Kind::keyPress, InputSource::Kind::buttonPress, InputSource::Kind::motion}) {
    SCOPED_TRACE(static_cast<int>(kind));
    int calls = 0;
    activity.installNextInputMonitor([&] { ++calls; });
    ASSERT_TRUE(activity.hasNextInputMonitor());

    input.user(kind);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    // drain() stops monitoring before it calls the handler, so the flag is already down once calls
    // is 1.
    EXPECT_FALSE(activity.hasNextInputMonitor());

    // Gone after firing: more input calls nothing.
    input.user(kind);
    letTheLoopRun();
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(X11InputActivityTest, SynthesisedInputDoesNotWakeTheMonitor) {
  X11InputActivity activity(desktop_.display());
  InputSource input(desktop_.display());
  ASSERT_TRUE(input.hasUserDevices());

  bool userInputSent = false;
  bool firedAfterUserInput = false;
  int calls = 0;
  activity.installNextInputMonitor([&] {
    ++calls;
    // Noted at the moment of firing, so that a late reaction to the XTest input cannot pass for
    // one to the user's key.
    firedAfterUserInput = userInputSent;
  });

  for (const auto kind :
       {InputSource::Kind::keyPress, InputSource::Kind::buttonPress, InputSource::Kind::motion}) {
    input.xtest(kind);
  }
  letTheLoopRun();
  EXPECT_TRUE(activity.hasNextInputMonitor());

  // The monitor still works, and only the user's input set it off.
  userInputSent = true;
  input.user(InputSource::Kind::keyPress);
  ASSERT_TRUE(waitFor([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(firedAfterUserInput);
}

TEST_F(X11InputActivityTest, MonitorInstalledByItsOwnHandlerWaitsForNewInput) {
  X11InputActivity activity(desktop_.display());
  InputSource input(desktop_.display());
  ASSERT_TRUE(input.hasUserDevices());

  int secondCalls = 0;
  int firstCalls = 0;
  activity.installNextInputMonitor([&] {
    ++firstCalls;
    // The handler runs after stopMonitoring(), so this installation takes the full path again: it
    // discards queued events and selects raw events anew.
    activity.installNextInputMonitor([&] { ++secondCalls; });
  });
  // A burst: the first monitor fires on it, the one its handler installs must not.
  input.user(InputSource::Kind::motion);
  input.user(InputSource::Kind::motion);
  input.user(InputSource::Kind::keyPress);
  ASSERT_TRUE(waitFor([&] { return firstCalls > 0; }));
  letTheLoopRun();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_TRUE(activity.hasNextInputMonitor());

  input.user(InputSource::Kind::keyPress);
  ASSERT_TRUE(waitFor([&] { return secondCalls > 0; }));
  EXPECT_EQ(firstCalls, 1);
}

// The contract of every InputActivity, on a private X desktop: its own keyboard is the user's.
class X11Environment {
public:
  X11Environment() { fake::ensureCoreApplication(); }

  // Must run before userInput(), since it creates input_; an empty string means the environment is
  // usable.
  std::string whyNot() {
    if (!desktop_.available()) {
      return desktop_.whyNot();
    }
    input_ = std::make_unique<InputSource>(desktop_.display());
    return input_->hasUserDevices() ? std::string() : "the X server has no user devices";
  }
  std::unique_ptr<InputActivity> make() {
    return std::make_unique<X11InputActivity>(desktop_.display());
  }
  // Neither hook has work to do: installNextInputMonitor syncs with the server before it returns,
  // so input sent right afterwards is seen.
  void beforeInstalling(InputActivity&) {}
  void afterInstalling(InputActivity&) {}
  void userInput() { input_->user(InputSource::Kind::keyPress); }
  void settle(InputActivity&) { letTheLoopRun(); }

private:
  // Before the input source, so that it outlives its connection.
  harness::DesktopSession desktop_;
  std::unique_ptr<InputSource> input_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(X11, InputActivityContract, X11Environment);

TEST(X11InputActivityWithoutDisplay, ReportsUnknownIdleAndNeverFires) {
  int argc = 1;
  char name[] = "x11_tests";
  char* argv[] = {name};
  QCoreApplication application(argc, argv);
  // No server listens there; the name is valid, so Xlib fails fast without a lookup.
  X11InputActivity activity(":65000");
  EXPECT_FALSE(activity.isConnected());
  // Without XInput2 an installation only stores the handler and sets the flag, with no X call on
  // the null display.
  harness::expectUnknownIdleAndSilentMonitor(activity);
}

} // namespace
} // namespace quillon
