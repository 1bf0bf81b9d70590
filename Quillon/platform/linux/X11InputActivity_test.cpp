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

// Xlib defines None, Status, KeyPress… as macros: after every C++ header.
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>

namespace quillon {
namespace {

constexpr int eventTimeoutMs = 5'000;
constexpr unsigned firstButton = 1;
// A key that every keymap has; which one does not matter to the monitor.
constexpr unsigned anyKeycode = 38;

// Runs the Qt loop until the condition holds; false at the timeout.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = eventTimeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

// Gives the monitor's socket notifier a turn to read whatever the server has sent it by now.
void letTheLoopRun() {
  for (int turn = 0; turn < 3; ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// An X client that produces input: through XTest's own devices, as the relay does, and through
// the server's own "Xvfb keyboard" and "Xvfb mouse" devices, which stand in for the user's real
// keyboard and mouse: their events carry those devices, not an XTEST one, as their source.
class InputSource {
public:
  explicit InputSource(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) {
      return;
    }
    int count = 0;
    XDeviceInfo* devices = XListInputDevices(display_, &count);
    for (int index = 0; index < count; ++index) {
      if (std::strcmp(devices[index].name, "Xvfb keyboard") == 0) {
        keyboard_ = XOpenDevice(display_, devices[index].id);
      } else if (std::strcmp(devices[index].name, "Xvfb mouse") == 0) {
        mouse_ = XOpenDevice(display_, devices[index].id);
      }
    }
    XFreeDeviceList(devices);
  }
  ~InputSource() {
    if (display_ == nullptr) {
      return;
    }
    for (XDevice* device : {keyboard_, mouse_}) {
      if (device != nullptr) {
        XCloseDevice(display_, device);
      }
    }
    XCloseDisplay(display_);
  }
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;

  bool hasUserDevices() const { return keyboard_ != nullptr && mouse_ != nullptr; }

  enum class Kind { keyPress, buttonPress, motion };

  void user(Kind kind) {
    switch (kind) {
    case Kind::keyPress:
      XTestFakeDeviceKeyEvent(display_, keyboard_, anyKeycode, True, nullptr, 0, CurrentTime);
      XTestFakeDeviceKeyEvent(display_, keyboard_, anyKeycode, False, nullptr, 0, CurrentTime);
      break;
    case Kind::buttonPress:
      XTestFakeDeviceButtonEvent(display_, mouse_, firstButton, True, nullptr, 0, CurrentTime);
      XTestFakeDeviceButtonEvent(display_, mouse_, firstButton, False, nullptr, 0, CurrentTime);
      break;
    case Kind::motion: {
      int position[] = {nextPosition(), nextPosition()};
      XTestFakeDeviceMotionEvent(display_, mouse_, False, 0, position, 2, CurrentTime);
      break;
    }
    }
    XSync(display_, False);
  }

  void xtest(Kind kind) {
    switch (kind) {
    case Kind::keyPress:
      XTestFakeKeyEvent(display_, anyKeycode, True, CurrentTime);
      XTestFakeKeyEvent(display_, anyKeycode, False, CurrentTime);
      break;
    case Kind::buttonPress:
      XTestFakeButtonEvent(display_, firstButton, True, CurrentTime);
      XTestFakeButtonEvent(display_, firstButton, False, CurrentTime);
      break;
    case Kind::motion:
      XTestFakeMotionEvent(display_, 0, nextPosition(), nextPosition(), CurrentTime);
      break;
    }
    XSync(display_, False);
  }

private:
  // Every movement goes somewhere new, so that none is dropped as no movement at all.
  int nextPosition() { return position_ += 7; }

  Display* display_;
  XDevice* keyboard_ = nullptr;
  XDevice* mouse_ = nullptr;
  int position_ = 10;
};

class X11InputActivityTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!desktop_.available()) {
      GTEST_SKIP() << desktop_.whyNot();
    }
  }

  int argc_ = 1;
  char name_[16] = "x11_tests";
  char* argv_[1] = {name_};
  QCoreApplication application_{argc_, argv_};
  // Declared before the clients, so that it outlives their connections.
  harness::DesktopSession desktop_;
};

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
  ASSERT_LT(start, X11InputActivity::unknownIdleSeconds);
  double quiet = start;
  ASSERT_TRUE(waitFor([&] {
    quiet = activity.secondsSinceLastInput();
    return quiet > start;
  }));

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

TEST_F(X11InputActivityTest, RemovedOrReplacedMonitorIsNotCalled) {
  X11InputActivity activity(desktop_.display());
  InputSource input(desktop_.display());
  ASSERT_TRUE(input.hasUserDevices());

  int removedCalls = 0;
  activity.installNextInputMonitor([&] { ++removedCalls; });
  activity.removeNextInputMonitor();
  EXPECT_FALSE(activity.hasNextInputMonitor());
  input.user(InputSource::Kind::keyPress);
  letTheLoopRun();

  int replacedCalls = 0;
  int currentCalls = 0;
  activity.installNextInputMonitor([&] { ++replacedCalls; });
  activity.installNextInputMonitor([&] { ++currentCalls; });
  input.user(InputSource::Kind::keyPress);
  ASSERT_TRUE(waitFor([&] { return currentCalls > 0; }));
  EXPECT_EQ(removedCalls, 0);
  EXPECT_EQ(replacedCalls, 0);
  EXPECT_EQ(currentCalls, 1);
}

TEST_F(X11InputActivityTest, MonitorInstalledByItsOwnHandlerWaitsForNewInput) {
  X11InputActivity activity(desktop_.display());
  InputSource input(desktop_.display());
  ASSERT_TRUE(input.hasUserDevices());

  int secondCalls = 0;
  int firstCalls = 0;
  activity.installNextInputMonitor([&] {
    ++firstCalls;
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

TEST(X11InputActivityWithoutDisplay, ReportsUnknownIdleAndNeverFires) {
  int argc = 1;
  char name[] = "x11_tests";
  char* argv[] = {name};
  QCoreApplication application(argc, argv);
  // No server listens there; the name is valid, so Xlib fails fast without a lookup.
  X11InputActivity activity(":65000");
  EXPECT_FALSE(activity.isConnected());
  EXPECT_EQ(activity.secondsSinceLastInput(), X11InputActivity::unknownIdleSeconds);
  int calls = 0;
  activity.installNextInputMonitor([&] { ++calls; });
  EXPECT_TRUE(activity.hasNextInputMonitor());
  letTheLoopRun();
  activity.removeNextInputMonitor();
  EXPECT_FALSE(activity.hasNextInputMonitor());
  EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace quillon
