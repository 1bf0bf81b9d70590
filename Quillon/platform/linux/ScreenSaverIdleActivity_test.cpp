// The freedesktop screensaver's idle time against a fake of the service on a private session
// bus: the idle time, a service that refuses the method, the next-input monitor derived from
// the idle time falling back, and the service going away and coming back.

#include "Quillon/platform/linux/ScreenSaverIdleActivity.h"

#include <QCoreApplication>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/PrivateBus.h"
#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/fixtures/InputActivityContract.h"

namespace quillon {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr QLatin1StringView screenSaverService("org.freedesktop.ScreenSaver");
constexpr QLatin1StringView screenSaverPath("/org/freedesktop/ScreenSaver");

// Long enough for the monitor to ask a few times.
constexpr auto fewPolls = 3 * ScreenSaverIdleActivity::pollInterval;

// The screensaver service: the idle time since the last input it was told of, in milliseconds;
// or, as some desktops do, an error for the method.
class FakeScreenSaver final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
  explicit FakeScreenSaver(Clock::time_point lastInput) : lastInput_(lastInput) {}

  void userActive() { lastInput_ = Clock::now(); }
  void refuse() { refusing_ = true; }
  int questions() const { return questions_; }

public Q_SLOTS:
  uint GetSessionIdleTime() {
    ++questions_;
    if (refusing_) {
      sendErrorReply(QDBusError::NotSupported, QStringLiteral("not supported here"));
      return 0;
    }
    return static_cast<uint>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastInput_.load())
            .count());
  }

private:
  std::atomic<Clock::time_point> lastInput_;
  std::atomic<bool> refusing_ = false;
  std::atomic<int> questions_ = 0;
};

// Runs the main loop for the duration.
void runFor(Clock::duration duration) {
  const auto end = Clock::now() + duration;
  fake::waitFor([&] { return Clock::now() >= end; });
}

class ScreenSaverIdleActivityOnBus : public ::testing::Test {
protected:
  void SetUp() override {
    fake::ensureCoreApplication();
    if (!bus_.available()) {
      GTEST_SKIP() << "no private session bus: " << bus_.whyNot();
    }
  }

  // A screensaver whose user was last active five minutes before the test began.
  FakeScreenSaver& serveScreenSaver() {
    return bus_.serve<FakeScreenSaver>(screenSaverService, screenSaverPath, lastInput_);
  }

  const Clock::time_point lastInput_ = Clock::now() - 300s;

  harness::PrivateBus bus_;
};

TEST_F(ScreenSaverIdleActivityOnBus, ReadsTheIdleTimeInMilliseconds) {
  serveScreenSaver();
  ScreenSaverIdleActivity activity(bus_.connect(QStringLiteral("relay")));
  EXPECT_TRUE(activity.isConnected());
  const double idle = activity.secondsSinceLastInput();
  EXPECT_GE(idle, 300.0);
  EXPECT_LT(idle, 330.0);
}

TEST_F(ScreenSaverIdleActivityOnBus, AServiceThatRefusesTheMethodIsNoIdleSource) {
  serveScreenSaver().refuse();
  ScreenSaverIdleActivity activity(bus_.connect(QStringLiteral("relay")));
  EXPECT_FALSE(activity.isConnected());
  EXPECT_EQ(activity.secondsSinceLastInput(), InputActivity::unknownIdleSeconds);
}

TEST_F(ScreenSaverIdleActivityOnBus, WakesOnceWhenTheIdleTimeFallsBackNotWhileItGrows) {
  FakeScreenSaver& screenSaver = serveScreenSaver();
  ScreenSaverIdleActivity activity(bus_.connect(QStringLiteral("relay")));
  int wakes = 0;
  activity.installNextInputMonitor([&] { ++wakes; });
  EXPECT_TRUE(activity.hasNextInputMonitor());

  runFor(fewPolls);
  EXPECT_GE(screenSaver.questions(), 2) << "the monitor asks again and again";
  EXPECT_EQ(wakes, 0) << "an idle time that grows with the clock is no input";

  screenSaver.userActive();
  ASSERT_TRUE(fake::waitFor([&] { return wakes != 0; }));
  EXPECT_FALSE(activity.hasNextInputMonitor());
  const int asked = screenSaver.questions();
  screenSaver.userActive();
  runFor(fewPolls);
  EXPECT_EQ(wakes, 1);
  EXPECT_LE(screenSaver.questions(), asked + 1) << "a monitor that fired stops asking";
}

TEST_F(ScreenSaverIdleActivityOnBus, ARemovedMonitorNeitherAsksNorWakes) {
  FakeScreenSaver& screenSaver = serveScreenSaver();
  ScreenSaverIdleActivity activity(bus_.connect(QStringLiteral("relay")));
  int wakes = 0;
  activity.installNextInputMonitor([&] { ++wakes; });
  ASSERT_TRUE(fake::waitFor([&] { return screenSaver.questions() >= 1; }));
  activity.removeNextInputMonitor();
  EXPECT_FALSE(activity.hasNextInputMonitor());
  screenSaver.userActive();
  runFor(fewPolls);
  EXPECT_EQ(wakes, 0);
  EXPECT_LE(screenSaver.questions(), 2);
}

TEST_F(ScreenSaverIdleActivityOnBus, KeepsWatchingWhileTheServiceIsAwayAndAfterItCameBack) {
  ScreenSaverIdleActivity activity(bus_.connect(QStringLiteral("relay")));
  EXPECT_FALSE(activity.isConnected()) << "no service yet";
  EXPECT_EQ(activity.secondsSinceLastInput(), InputActivity::unknownIdleSeconds);

  int wakes = 0;
  activity.installNextInputMonitor([&] { ++wakes; });
  FakeScreenSaver& first = serveScreenSaver();
  ASSERT_TRUE(fake::waitFor([&] { return first.questions() >= 2; }));
  EXPECT_EQ(wakes, 0) << "the first answer is where the monitor starts from";

  // The service goes away and comes back, still counting from the same last input.
  bus_.withdraw(first);
  EXPECT_TRUE(fake::waitFor([&] { return !activity.isConnected(); }));
  EXPECT_EQ(activity.secondsSinceLastInput(), InputActivity::unknownIdleSeconds);
  runFor(fewPolls);
  FakeScreenSaver& restarted = serveScreenSaver();
  ASSERT_TRUE(fake::waitFor([&] { return restarted.questions() >= 2; }));
  EXPECT_EQ(wakes, 0);
  EXPECT_TRUE(activity.hasNextInputMonitor());

  restarted.userActive();
  EXPECT_TRUE(fake::waitFor([&] { return wakes == 1; }));
}

// The contract of every InputActivity, against the fake on a private bus: its idle time falling
// back is the user's input.
class ScreenSaverEnvironment {
public:
  ScreenSaverEnvironment() { fake::ensureCoreApplication(); }

  std::string whyNot() {
    if (!bus_.available()) {
      return "no private session bus: " + bus_.whyNot();
    }
    screenSaver_ = &bus_.serve<FakeScreenSaver>(screenSaverService, screenSaverPath,
                                                Clock::now() - std::chrono::seconds(300));
    return {};
  }
  std::unique_ptr<InputActivity> make() {
    return std::make_unique<ScreenSaverIdleActivity>(bus_.connect(QStringLiteral("relay")));
  }
  void beforeInstalling(InputActivity&) {}
  // Until the monitor has its first answer, which later ones are compared with.
  void afterInstalling(InputActivity&) {
    const int asked = screenSaver_->questions();
    EXPECT_TRUE(fake::waitFor([&] { return screenSaver_->questions() > asked; }));
    QCoreApplication::processEvents();
  }
  void userInput() { screenSaver_->userActive(); }
  // A poll and a bit: what the monitor makes of the next answer.
  void settle(InputActivity&) { runFor(ScreenSaverIdleActivity::pollInterval * 3 / 2); }

private:
  harness::PrivateBus bus_;
  FakeScreenSaver* screenSaver_ = nullptr;
};

INSTANTIATE_TYPED_TEST_SUITE_P(ScreenSaver, InputActivityContract, ScreenSaverEnvironment);

} // namespace
} // namespace quillon

#include "ScreenSaverIdleActivity_test.moc"
