#include "Quillon/platform/linux/WaylandInputActivity.h"

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Quillon/platform/linux/WaylandVirtualKeyboard.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/ServiceProcess.h"
#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/WaylandSession.h"
#include "Quillon/testing/fixtures/InputActivityChecks.h"
#include "Quillon/testing/fixtures/InputActivityContract.h"

namespace quillon {
namespace {

using fake::waitFor;
using harness::letTheLoopRun;

constexpr double idleTimeoutSeconds =
    std::chrono::duration<double>(WaylandInputActivity::idleTimeout).count();

bool typeAndWait(WaylandVirtualKeyboard& keyboard, const std::string& text) {
  std::optional<bool> typed;
  keyboard.typeText(text, [&typed](bool asTyped) { typed = asTyped; });
  return waitFor([&] { return typed.has_value(); }) && *typed;
}

// Waits, serving the loop, until the compositor has said that the seat is idle.
bool waitUntilIdle(InputActivity& activity) {
  return waitFor([&] { return activity.secondsSinceLastInput() > idleTimeoutSeconds; });
}

class WaylandInputActivityTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!session_.available()) {
      GTEST_SKIP() << "no headless Wayland compositor: " << session_.whyNot();
    }
  }

  // A key pressed on another client's virtual keyboard: user input, as the compositor sees it.
  void userPressesAKey() { ASSERT_TRUE(session_.typeAsUser({QStringLiteral("-k"), "Left"})); }

  // Brings the seat from idle to active with a key, and waits until the activity has seen it.
  void resumeInput(WaylandInputActivity& activity) {
    ASSERT_TRUE(waitUntilIdle(activity));
    userPressesAKey();
    ASSERT_TRUE(waitFor([&] { return activity.secondsSinceLastInput() <= idleTimeoutSeconds; }));
  }

  int argc_ = 1;
  char name_[16] = "wayland_tests";
  char* argv_[1] = {name_};
  QCoreApplication application_{argc_, argv_};
  // Declared before the activity under test, so that it outlives its connection.
  harness::WaylandSession session_;
};

TEST_F(WaylandInputActivityTest, UsesAnIdleProtocolOfTheCompositor) {
  WaylandInputActivity activity(session_.display());
  ASSERT_TRUE(activity.isConnected());
  // sway offers KDE's protocol; ext-idle-notify-v1 came with later versions.
  EXPECT_TRUE(activity.protocol() == "ext-idle-notify-v1" ||
              activity.protocol() == "org_kde_kwin_idle")
      << activity.protocol();

  // The empty name is the session's own compositor.
  WaylandInputActivity fromEnvironment;
  EXPECT_TRUE(fromEnvironment.isConnected());
  EXPECT_EQ(fromEnvironment.protocol(), activity.protocol());
}

TEST_F(WaylandInputActivityTest, IdleTimeGrowsWhileQuietAndDropsAfterInput) {
  WaylandInputActivity activity(session_.display());
  ASSERT_TRUE(activity.isConnected());
  // Input goes on, as far as anyone can tell: within the notification's timeout.
  EXPECT_LE(activity.secondsSinceLastInput(), idleTimeoutSeconds);

  ASSERT_TRUE(waitUntilIdle(activity));
  const double quiet = activity.secondsSinceLastInput();
  double later = quiet;
  ASSERT_TRUE(waitFor([&] {
    later = activity.secondsSinceLastInput();
    return later > quiet;
  }));

  userPressesAKey();
  double afterInput = later;
  ASSERT_TRUE(waitFor([&] {
    afterInput = activity.secondsSinceLastInput();
    return afterInput < later;
  }));
  EXPECT_LE(afterInput, idleTimeoutSeconds);
}

TEST_F(WaylandInputActivityTest, MonitorInstalledWhileInputGoesOnFiresForLaterInput) {
  WaylandInputActivity activity(session_.display());
  ASSERT_NO_FATAL_FAILURE(resumeInput(activity));

  // The seat is active, so the compositor tells of no resumption until it has been idle: the
  // input after the installation shows in when the seat goes idle.
  int calls = 0;
  activity.installNextInputMonitor([&] { ++calls; });
  const auto installed = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - installed <
         WaylandInputActivity::attributionWindow + std::chrono::milliseconds(100)) {
    letTheLoopRun();
  }
  EXPECT_EQ(calls, 0);
  userPressesAKey();
  ASSERT_TRUE(waitFor([&] { return calls > 0; }));
  EXPECT_FALSE(activity.hasNextInputMonitor());
}

TEST_F(WaylandInputActivityTest, MonitorInstalledWhileInputGoesOnIgnoresEarlierInput) {
  WaylandInputActivity activity(session_.display());
  ASSERT_NO_FATAL_FAILURE(resumeInput(activity));

  int calls = 0;
  activity.installNextInputMonitor([&] { ++calls; });
  ASSERT_TRUE(waitUntilIdle(activity));
  letTheLoopRun();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(activity.hasNextInputMonitor());

  userPressesAKey();
  ASSERT_TRUE(waitFor([&] { return calls > 0; }));
}

TEST_F(WaylandInputActivityTest, TheRelaysOwnTypingDoesNotWakeTheMonitor) {
  WaylandInputActivity activity(session_.display());
  WaylandVirtualKeyboard keyboard(session_.display());
  ASSERT_TRUE(keyboard.isConnected());
  ASSERT_TRUE(waitUntilIdle(activity));

  bool userInputSent = false;
  bool firedAfterUserInput = false;
  int calls = 0;
  activity.installNextInputMonitor([&] {
    ++calls;
    firedAfterUserInput = userInputSent;
  });
  ASSERT_TRUE(typeAndWait(keyboard, "typed by the relay"));
  ASSERT_TRUE(keyboard.pressKey("return"));
  // The compositor resumes and goes idle again over the relay's keys alone.
  ASSERT_TRUE(waitFor([&] { return activity.secondsSinceLastInput() <= idleTimeoutSeconds; }));
  ASSERT_TRUE(waitUntilIdle(activity));
  letTheLoopRun();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(activity.hasNextInputMonitor());

  userInputSent = true;
  userPressesAKey();
  ASSERT_TRUE(waitFor([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(firedAfterUserInput);
}

TEST_F(WaylandInputActivityTest, UserInputRightAfterTheRelaysTypingWakesTheMonitorOnceIdle) {
  WaylandInputActivity activity(session_.display());
  WaylandVirtualKeyboard keyboard(session_.display());
  ASSERT_TRUE(waitUntilIdle(activity));

  int calls = 0;
  activity.installNextInputMonitor([&] { ++calls; });
  ASSERT_TRUE(typeAndWait(keyboard, "typed by the relay"));
  // The user's key comes while the seat is still active from the relay's keys: no resumption
  // tells of it, the idleness that follows does.
  const auto typed = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - typed <
         WaylandInputActivity::attributionWindow + std::chrono::milliseconds(200)) {
    letTheLoopRun();
  }
  EXPECT_EQ(calls, 0);
  userPressesAKey();
  ASSERT_TRUE(waitFor([&] { return calls > 0; }));
  EXPECT_FALSE(activity.hasNextInputMonitor());
}

TEST_F(WaylandInputActivityTest, ACompositorThatGoesAwayLeavesTheIdleTimeUnknown) {
  WaylandInputActivity activity(session_.display());
  WaylandVirtualKeyboard keyboard(session_.display());
  ASSERT_TRUE(activity.isConnected());
  int calls = 0;
  activity.installNextInputMonitor([&] { ++calls; });

  session_.stopCompositor();
  // The connections see the end when the loop reads them, or at the next call.
  ASSERT_TRUE(waitFor(
      [&] { return activity.secondsSinceLastInput() == InputActivity::unknownIdleSeconds; }));
  EXPECT_FALSE(activity.isConnected());
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(typeAndWait(keyboard, "lost"));
  EXPECT_FALSE(keyboard.isConnected());
  EXPECT_FALSE(keyboard.pressKey("return"));
}

// The contract of every InputActivity, on a headless compositor: a key on another client's
// virtual keyboard is the user's, and a monitor waits from a seat gone idle.
class WaylandEnvironment {
public:
  WaylandEnvironment() { fake::ensureCoreApplication(); }

  std::string whyNot() const {
    return session_.available() ? std::string()
                                : "no headless Wayland compositor: " + session_.whyNot();
  }
  std::unique_ptr<InputActivity> make() {
    return std::make_unique<WaylandInputActivity>(session_.display());
  }
  void beforeInstalling(InputActivity& activity) { EXPECT_TRUE(waitUntilIdle(activity)); }
  void afterInstalling(InputActivity&) { letTheLoopRun(); }
  void userInput() { EXPECT_TRUE(session_.typeAsUser({QStringLiteral("-k"), "Left"})); }
  void settle(InputActivity&) { letTheLoopRun(); }

private:
  harness::WaylandSession session_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Wayland, InputActivityContract, WaylandEnvironment);

TEST(WaylandInputActivityWithoutCompositor, ReportsUnknownIdleAndNeverFires) {
  int argc = 1;
  char name[] = "wayland_tests";
  char* argv[] = {name};
  QCoreApplication application(argc, argv);
  harness::EnvironmentChanges environment;
  environment.change("WAYLAND_DISPLAY", std::nullopt);

  // No compositor listens at the path; with neither a name nor $WAYLAND_DISPLAY (an X11
  // session) nothing is tried at all.
  for (const std::string& display : {std::string("/nonexistent/wayland-0"), std::string()}) {
    SCOPED_TRACE(display);
    WaylandInputActivity activity(display);
    EXPECT_FALSE(activity.isConnected());
    EXPECT_EQ(activity.protocol(), "");
    harness::expectUnknownIdleAndSilentMonitor(activity);
  }
}

} // namespace
} // namespace quillon
