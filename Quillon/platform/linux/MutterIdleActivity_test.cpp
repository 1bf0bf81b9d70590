// GNOME's idle monitor against a fake of it on a private session bus: the idle time, the
// user-active watch and its signal, the service missing, going away and coming back.

#include "Quillon/platform/linux/MutterIdleActivity.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QObject>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/PrivateBus.h"
#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/fixtures/InputActivityContract.h"

namespace quillon {
namespace {

constexpr QLatin1StringView monitorService("org.gnome.Mutter.IdleMonitor");
constexpr QLatin1StringView monitorPath("/org/gnome/Mutter/IdleMonitor/Core");

// The compositor's idle monitor as far as the relay uses it: user-active watches fire once, at
// the next input, and are gone then. It records the calls it answers.
class FakeIdleMonitor final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")

public:
  explicit FakeIdleMonitor(uint firstWatch = 1) : nextWatch_(firstWatch) {}

  void setIdleMilliseconds(qulonglong milliseconds) {
    const std::scoped_lock lock(mutex_);
    idle_ = milliseconds;
  }
  std::vector<std::string> calls() const {
    const std::scoped_lock lock(mutex_);
    return calls_;
  }
  bool hasUserActiveWatch() const {
    const std::scoped_lock lock(mutex_);
    return !userActiveWatches_.empty();
  }
  // The user touches a key: every user-active watch fires and ends (on the service's thread).
  void userActive() {
    QMetaObject::invokeMethod(this, [this] {
      std::vector<uint> fired;
      {
        const std::scoped_lock lock(mutex_);
        fired.swap(userActiveWatches_);
      }
      for (const uint watch : fired) {
        emit WatchFired(watch);
      }
    });
  }

public Q_SLOTS:
  qulonglong GetIdletime() {
    const std::scoped_lock lock(mutex_);
    return idle_;
  }
  uint AddUserActiveWatch() {
    const std::scoped_lock lock(mutex_);
    const uint watch = nextWatch_++;
    userActiveWatches_.push_back(watch);
    calls_.push_back("AddUserActiveWatch " + std::to_string(watch));
    return watch;
  }
  void RemoveWatch(uint watch) {
    const std::scoped_lock lock(mutex_);
    std::erase(userActiveWatches_, watch);
    calls_.push_back("RemoveWatch " + std::to_string(watch));
  }

Q_SIGNALS:
  void WatchFired(uint watch);

private:
  mutable std::mutex mutex_;
  qulonglong idle_ = 0;
  uint nextWatch_;
  std::vector<uint> userActiveWatches_;
  std::vector<std::string> calls_;
};

class MutterIdleActivityOnBus : public ::testing::Test {
protected:
  void SetUp() override {
    fake::ensureCoreApplication();
    if (!bus_.available()) {
      GTEST_SKIP() << "no private session bus: " << bus_.whyNot();
    }
  }

  // Runs the main loop until the monitor has recorded `count` calls.
  static bool waitForCalls(const FakeIdleMonitor& monitor, std::size_t count) {
    return fake::waitFor([&] { return monitor.calls().size() >= count; });
  }

  // Waits for a call to the service: its reply comes after every signal and reply the service
  // sent before, so all of those have reached the process, and the main loop delivers them next.
  static void settle(const MutterIdleActivity& activity) { activity.isConnected(); }

  FakeIdleMonitor& serveMonitor(uint firstWatch = 1) {
    return bus_.serve<FakeIdleMonitor>(monitorService, monitorPath, firstWatch);
  }

  harness::PrivateBus bus_;
};

TEST_F(MutterIdleActivityOnBus, ReadsTheIdleTimeAndWakesOnceAtTheNextInput) {
  FakeIdleMonitor& monitor = serveMonitor();
  monitor.setIdleMilliseconds(90'500);
  MutterIdleActivity activity(bus_.connect(QStringLiteral("relay")));

  EXPECT_TRUE(activity.isConnected());
  EXPECT_DOUBLE_EQ(activity.secondsSinceLastInput(), 90.5);

  int wakes = 0;
  activity.installNextInputMonitor([&] { ++wakes; });
  EXPECT_TRUE(activity.hasNextInputMonitor());
  // Installing again while the watch stands adds none.
  activity.installNextInputMonitor([&] { wakes += 10; });
  ASSERT_TRUE(waitForCalls(monitor, 1));
  settle(activity);
  EXPECT_EQ(monitor.calls(), std::vector<std::string>{"AddUserActiveWatch 1"});

  monitor.userActive();
  ASSERT_TRUE(fake::waitFor([&] { return wakes != 0; }));
  EXPECT_EQ(wakes, 10) << "the later monitor replaced the earlier one";
  EXPECT_FALSE(activity.hasNextInputMonitor());

  monitor.userActive();
  settle(activity);
  QCoreApplication::processEvents();
  EXPECT_EQ(wakes, 10) << "a monitor wakes once";
  EXPECT_EQ(monitor.calls(), std::vector<std::string>{"AddUserActiveWatch 1"})
      << "a fired watch is gone; nothing is left to remove";
}

TEST_F(MutterIdleActivityOnBus, RemovingTheMonitorRemovesItsWatch) {
  FakeIdleMonitor& monitor = serveMonitor();
  MutterIdleActivity activity(bus_.connect(QStringLiteral("relay")));
  int wakes = 0;

  activity.installNextInputMonitor([&] { ++wakes; });
  ASSERT_TRUE(waitForCalls(monitor, 1));
  settle(activity);
  QCoreApplication::processEvents();
  activity.removeNextInputMonitor();
  EXPECT_FALSE(activity.hasNextInputMonitor());
  ASSERT_TRUE(waitForCalls(monitor, 2));

  // Removed before the service has answered: the watch goes once its number is known.
  activity.installNextInputMonitor([&] { ++wakes; });
  activity.removeNextInputMonitor();
  ASSERT_TRUE(waitForCalls(monitor, 4));
  EXPECT_EQ(monitor.calls(), (std::vector<std::string>{"AddUserActiveWatch 1", "RemoveWatch 1",
                                                       "AddUserActiveWatch 2", "RemoveWatch 2"}));

  monitor.userActive();
  settle(activity);
  QCoreApplication::processEvents();
  EXPECT_EQ(wakes, 0);
}

TEST_F(MutterIdleActivityOnBus, IgnoresWatchSignalsFromAnyoneButTheService) {
  FakeIdleMonitor& monitor = serveMonitor();
  QDBusConnection stranger = bus_.connect(QStringLiteral("stranger"));
  MutterIdleActivity activity(bus_.connect(QStringLiteral("relay")));
  int wakes = 0;
  activity.installNextInputMonitor([&] { ++wakes; });
  ASSERT_TRUE(waitForCalls(monitor, 1));
  settle(activity);
  QCoreApplication::processEvents();

  QDBusMessage forged = QDBusMessage::createSignal(
      monitorPath, QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("WatchFired"));
  forged << 1u;
  ASSERT_TRUE(stranger.send(forged));
  // The stranger's blocking call returns once the bus has routed the signal sent before it.
  stranger.call(QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
  settle(activity);
  QCoreApplication::processEvents();
  EXPECT_EQ(wakes, 0);
  EXPECT_TRUE(activity.hasNextInputMonitor());
}

TEST_F(MutterIdleActivityOnBus, WithoutTheServiceTheIdleTimeIsUnknownAndTheMonitorWaitsForIt) {
  MutterIdleActivity activity(bus_.connect(QStringLiteral("relay")));
  EXPECT_FALSE(activity.isConnected());
  EXPECT_EQ(activity.secondsSinceLastInput(), InputActivity::unknownIdleSeconds);

  int wakes = 0;
  activity.installNextInputMonitor([&] { ++wakes; });
  EXPECT_TRUE(activity.hasNextInputMonitor());
  QCoreApplication::processEvents();

  // The compositor's service starts late: the watch is placed with it.
  FakeIdleMonitor& monitor = serveMonitor();
  ASSERT_TRUE(waitForCalls(monitor, 1));
  settle(activity);
  monitor.userActive();
  EXPECT_TRUE(fake::waitFor([&] { return wakes == 1; }));
}

TEST_F(MutterIdleActivityOnBus, PlacesTheWatchAgainWhenTheServiceComesBack) {
  FakeIdleMonitor& first = serveMonitor();
  MutterIdleActivity activity(bus_.connect(QStringLiteral("relay")));
  int wakes = 0;
  activity.installNextInputMonitor([&] { ++wakes; });
  ASSERT_TRUE(waitForCalls(first, 1));
  settle(activity);

  // The compositor goes away with the watch.
  bus_.withdraw(first);
  EXPECT_TRUE(fake::waitFor([&] { return !activity.isConnected(); }));
  EXPECT_EQ(activity.secondsSinceLastInput(), InputActivity::unknownIdleSeconds);
  EXPECT_TRUE(activity.hasNextInputMonitor());

  // A new one comes: the monitor's watch is placed with it, and its signal wakes the monitor.
  FakeIdleMonitor& restarted = serveMonitor(100);
  restarted.setIdleMilliseconds(2'000);
  ASSERT_TRUE(waitForCalls(restarted, 1));
  settle(activity);
  EXPECT_EQ(restarted.calls(), std::vector<std::string>{"AddUserActiveWatch 100"});
  EXPECT_DOUBLE_EQ(activity.secondsSinceLastInput(), 2.0);
  restarted.userActive();
  EXPECT_TRUE(fake::waitFor([&] { return wakes == 1; }));
}

// The contract of every InputActivity, against the fake on a private bus: its user-active
// signal is the user's input.
class MutterEnvironment {
public:
  MutterEnvironment() { fake::ensureCoreApplication(); }

  std::string whyNot() {
    if (!bus_.available()) {
      return "no private session bus: " + bus_.whyNot();
    }
    monitor_ = &bus_.serve<FakeIdleMonitor>(monitorService, monitorPath);
    return {};
  }
  std::unique_ptr<InputActivity> make() {
    return std::make_unique<MutterIdleActivity>(bus_.connect(QStringLiteral("relay")));
  }
  void beforeInstalling(InputActivity&) {}
  // Until the watch is placed and its number has come back.
  void afterInstalling(InputActivity& activity) {
    EXPECT_TRUE(fake::waitFor([&] { return monitor_->hasUserActiveWatch(); }));
    settle(activity);
  }
  void userInput() { monitor_->userActive(); }
  void settle(InputActivity& activity) {
    static_cast<MutterIdleActivity&>(activity).isConnected();
    QCoreApplication::processEvents();
  }

private:
  harness::PrivateBus bus_;
  FakeIdleMonitor* monitor_ = nullptr;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Mutter, InputActivityContract, MutterEnvironment);

} // namespace
} // namespace quillon

#include "MutterIdleActivity_test.moc"
