// The adapters that talk over the system bus: avahi (DNS-SD) and logind. They share this file
// because they share the test process's system bus (see TestBus).

#include "Quillon/platform/linux/AvahiAdvertiser.h"
#include "Quillon/platform/linux/LogindWakeSource.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/ServiceProcess.h"
#include "Quillon/testing/TlsClients.h"

namespace quillon {
namespace {

using harness::ServiceProcess;

// How long a daemon may take to come up (generous: the tests share loaded machines).
constexpr int startTimeoutMs = 30'000;
constexpr int browseTimeoutMs = fake::patientWaitMs;
constexpr int signalTimeoutMs = fake::patientWaitMs;
// A retry of the client, then the daemon's probing and announcing of the name.
constexpr int establishTimeoutMs = (AvahiAdvertiser::retrySeconds + 15) * 1000;
// A browse that still sees what the daemon is withdrawing, or not yet what it announces.
constexpr int browseSettleTimeoutMs = 20'000;
constexpr int decimalEscapeLength = 3;

constexpr const char* serviceType = "_pennard._tcp";

// The system bus of this test process. libdbus reads DBUS_SYSTEM_BUS_ADDRESS once, at the first
// connection of the process, so the address is set before any and is the same for every test
// here; each test that needs a bus runs its own daemon on it. With no daemon there, the process
// has no system bus.
class TestBus {
public:
  static const TestBus& instance() {
    static const TestBus bus;
    return bus;
  }

  QString directory() const { return directory_.path(); }
  QString socketPath() const { return directory_.filePath(QStringLiteral("system_bus_socket")); }
  QString address() const { return QStringLiteral("unix:path=") + socketPath(); }

private:
  TestBus() { qputenv("DBUS_SYSTEM_BUS_ADDRESS", address().toUtf8()); }

  QTemporaryDir directory_;
};

bool writeFile(const QString& path, const QByteArray& contents) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(contents) == contents.size();
}

// A bus daemon on the test bus's address that lets everybody own and call everything.
std::optional<std::string> startBus(ServiceProcess& daemon) {
  const TestBus& bus = TestBus::instance();
  const QString configPath = QDir(bus.directory()).filePath(QStringLiteral("bus.conf"));
  const QByteArray config = "<!DOCTYPE busconfig PUBLIC "
                            "\"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
                            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                            "<busconfig>\n"
                            "  <type>system</type>\n"
                            "  <listen>" +
                            bus.address().toUtf8() +
                            "</listen>\n"
                            "  <auth>EXTERNAL</auth>\n"
                            "  <policy context=\"default\">\n"
                            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                            "    <allow eavesdrop=\"true\"/>\n"
                            "    <allow own=\"*\"/>\n"
                            "  </policy>\n"
                            "</busconfig>\n";
  if (!writeFile(configPath, config)) {
    return "cannot write " + configPath.toStdString();
  }
  QFile::remove(bus.socketPath()); // left by an earlier daemon of this process
  const std::string logPath =
      QDir(bus.directory()).filePath(QStringLiteral("dbus.log")).toStdString();
  const auto address = daemon.startReporting(
      {{"dbus-daemon", "--config-file=" + configPath.toStdString(), "--nofork",
        "--print-address=" + std::to_string(ServiceProcess::reportDescriptor)}},
      logPath, startTimeoutMs);
  if (!address || address->empty()) {
    return "dbus-daemon did not come up: " + harness::readFile(logPath);
  }
  return std::nullopt;
}

// avahi-daemon in network and mount namespaces of its own: its only multicast device is a
// virtual one (a dummy, or an ifb where the kernel has no dummy driver), so nothing reaches a
// real network, and its pid file lives on a private /run, so it runs beside any other avahi.
// It talks to the test bus like everybody else here.
std::optional<std::string> startAvahi(ServiceProcess& daemon) {
  const TestBus& bus = TestBus::instance();
  if (bus.directory().startsWith(QStringLiteral("/run/"))) {
    return std::string("the test bus lives under /run, which the daemon's namespace hides");
  }
  const QString configPath = QDir(bus.directory()).filePath(QStringLiteral("avahi-daemon.conf"));
  const QByteArray config = "[server]\n"
                            "use-ipv4=yes\n"
                            "use-ipv6=no\n"
                            "allow-interfaces=qdns0\n"
                            "[wide-area]\n"
                            "enable-wide-area=no\n"
                            "[publish]\n"
                            "publish-hinfo=no\n"
                            "publish-workstation=no\n";
  if (!writeFile(configPath, config)) {
    return "cannot write " + configPath.toStdString();
  }
  const QString script =
      QStringLiteral("set -e\n"
                     "mount -t tmpfs quillon-test /run\n"
                     "ip link add qdns0 type dummy 2>/dev/null || ip link add qdns0 type ifb\n"
                     "ip link set qdns0 multicast on up\n"
                     "ip address add 10.254.253.1/24 dev qdns0\n"
                     "exec avahi-daemon --file=%1 --no-drop-root --no-chroot --no-rlimits\n")
          .arg(configPath);
  return daemon.startUntilLogged(
      {{"unshare", "--net", "--mount", "--", "sh", "-c", script.toStdString()}},
      QDir(bus.directory()).filePath(QStringLiteral("avahi.log")).toStdString(),
      "Server startup complete", startTimeoutMs);
}

struct Found {
  std::string name;
  int port = 0;
  bool operator==(const Found&) const = default;
};

// avahi-browse's escapes: "\DDD" (decimal) or a backslash before the character itself.
std::string unescapeLabel(const QString& escaped) {
  const std::string text = escaped.toStdString();
  std::string label;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      label += text[i];
      continue;
    }
    const std::string digits = text.substr(i + 1, decimalEscapeLength);
    if (digits.size() == decimalEscapeLength &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      label += static_cast<char>(std::stoi(digits));
      i += decimalEscapeLength;
    } else {
      label += text[++i];
    }
  }
  return label;
}

// The resolved services of the type that avahi-browse sees now, each once.
std::vector<Found> browse() {
  QProcess browser;
  browser.start(QStringLiteral("avahi-browse"),
                {QStringLiteral("--parsable"), QStringLiteral("--resolve"),
                 QStringLiteral("--terminate"), QStringLiteral("--no-db-lookup"),
                 QString::fromLatin1(serviceType)});
  if (!browser.waitForFinished(browseTimeoutMs)) {
    browser.kill();
    browser.waitForFinished(browseTimeoutMs);
    return {};
  }
  // =;interface;protocol;name;type;domain;host;address;port;txt
  constexpr int nameField = 3;
  constexpr int portField = 8;
  std::vector<Found> found;
  for (const QByteArray& line : browser.readAllStandardOutput().split('\n')) {
    const QStringList fields = QString::fromUtf8(line).split(QLatin1Char(';'));
    if (fields.size() <= portField || fields.front() != QLatin1String("=")) {
      continue;
    }
    const Found service{unescapeLabel(fields[nameField]), fields[portField].toInt()};
    if (std::find(found.begin(), found.end(), service) == found.end()) {
      found.push_back(service);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.name < b.name; });
  return found;
}

// Browses until the services seen are `expected` (sorted by name); false at the timeout.
::testing::AssertionResult browseUntil(const std::vector<Found>& expected) {
  std::vector<Found> seen;
  if (fake::waitFor([&] { return (seen = browse()) == expected; }, browseSettleTimeoutMs)) {
    return ::testing::AssertionSuccess();
  }
  auto failure = ::testing::AssertionFailure() << "avahi-browse saw";
  for (const Found& service : seen) {
    failure << " [" << service.name << ':' << service.port << ']';
  }
  return failure;
}

TEST(AvahiAdvertiser, CarriesOnQuietlyWithoutSystemBus) {
  fake::ensureCoreApplication();
  TestBus::instance(); // nobody listens on its address
  AvahiAdvertiser advertiser;
  advertiser.advertise("Quillon Test", serviceType, 4242);
  QCoreApplication::processEvents();
  EXPECT_FALSE(advertiser.isEstablished());
  advertiser.advertise("Quillon Test", serviceType, 4243);
  advertiser.withdraw();
  advertiser.advertise("Quillon Test", serviceType, 4244);
  EXPECT_FALSE(advertiser.isEstablished());
  // Destroyed with a retry pending.
}

// A test with its own daemon on the test bus.
class PrivateSystemBusTest : public ::testing::Test {
protected:
  void SetUp() override {
    fake::ensureCoreApplication();
    if (const auto failure = startBus(bus_)) {
      GTEST_SKIP() << "no private system bus: " << *failure;
    }
  }

  ServiceProcess bus_;
};

class AvahiAdvertiserWithDaemon : public PrivateSystemBusTest {
protected:
  ServiceProcess avahi_; // stopped before the bus
};

TEST_F(AvahiAdvertiserWithDaemon, PublishesWhenTheDaemonComesAndAgainAfterRestarts) {
  AvahiAdvertiser advertiser;
  advertiser.advertise("Quillon Test", serviceType, 4242);
  QCoreApplication::processEvents();
  EXPECT_FALSE(advertiser.isEstablished()) << "a bus, but no avahi-daemon yet";

  if (const auto failure = startAvahi(avahi_)) {
    GTEST_SKIP() << "cannot run avahi-daemon in its own namespaces: " << *failure;
  }
  ASSERT_TRUE(fake::waitFor([&] { return advertiser.isEstablished(); }, establishTimeoutMs));
  EXPECT_TRUE(browseUntil({{"Quillon Test", 4242}}));

  // A new port replaces the registration.
  advertiser.advertise("Quillon Test", serviceType, 4343);
  ASSERT_TRUE(fake::waitFor([&] { return advertiser.isEstablished(); }, establishTimeoutMs));
  EXPECT_TRUE(browseUntil({{"Quillon Test", 4343}}));

  // The daemon restarts.
  avahi_.stop();
  ASSERT_TRUE(fake::waitFor([&] { return !advertiser.isEstablished(); }, signalTimeoutMs));
  if (const auto failure = startAvahi(avahi_)) {
    FAIL() << "avahi-daemon did not come back: " << *failure;
  }
  ASSERT_TRUE(fake::waitFor([&] { return advertiser.isEstablished(); }, establishTimeoutMs));
  EXPECT_TRUE(browseUntil({{"Quillon Test", 4343}}));

  // The system bus restarts, and the daemon with it.
  bus_.stop();
  ASSERT_TRUE(fake::waitFor([&] { return !advertiser.isEstablished(); }, signalTimeoutMs));
  avahi_.stop();
  if (const auto failure = startBus(bus_)) {
    FAIL() << "the system bus did not come back: " << *failure;
  }
  if (const auto failure = startAvahi(avahi_)) {
    FAIL() << "avahi-daemon did not come back: " << *failure;
  }
  ASSERT_TRUE(fake::waitFor([&] { return advertiser.isEstablished(); }, establishTimeoutMs));
  EXPECT_TRUE(browseUntil({{"Quillon Test", 4343}}));

  advertiser.withdraw();
  EXPECT_FALSE(advertiser.isEstablished());
  EXPECT_TRUE(browseUntil({}));
}

TEST_F(AvahiAdvertiserWithDaemon, TakesTheNextNameWhenTheNameIsTaken) {
  if (const auto failure = startAvahi(avahi_)) {
    GTEST_SKIP() << "cannot run avahi-daemon in its own namespaces: " << *failure;
  }
  AvahiAdvertiser first;
  AvahiAdvertiser second;
  first.advertise("Quillon Twin", serviceType, 5001);
  ASSERT_TRUE(fake::waitFor([&] { return first.isEstablished(); }, establishTimeoutMs));
  second.advertise("Quillon Twin", serviceType, 5002);
  ASSERT_TRUE(fake::waitFor([&] { return second.isEstablished(); }, establishTimeoutMs));
  EXPECT_TRUE(browseUntil({{"Quillon Twin", 5001}, {"Quillon Twin #2", 5002}}));

  // Asking again for the same service keeps the name it got.
  second.advertise("Quillon Twin", serviceType, 5002);
  EXPECT_TRUE(second.isEstablished());
  EXPECT_TRUE(browseUntil({{"Quillon Twin", 5001}, {"Quillon Twin #2", 5002}}));
}

// Counts the marker signal that tells the test every earlier signal has been delivered.
class Barrier final : public QObject {
  Q_OBJECT

public:
  int passed = 0;

public Q_SLOTS:
  void pass() { ++passed; }
};

class LogindWakeSourceOnBus : public PrivateSystemBusTest {};

TEST_F(LogindWakeSourceOnBus, WakesOnLogindsPrepareForSleepFalseOnly) {
  const QString address = TestBus::instance().address();
  const QString logindName = QStringLiteral("quillon-test-logind");
  const QString strangerName = QStringLiteral("quillon-test-stranger");
  QDBusConnection logind = QDBusConnection::connectToBus(address, logindName);
  QDBusConnection stranger = QDBusConnection::connectToBus(address, strangerName);
  ASSERT_TRUE(logind.isConnected());
  ASSERT_TRUE(stranger.isConnected());
  ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));

  LogindWakeSource source;
  int wakes = 0;
  source.start([&] { ++wakes; });

  // Signals from one sender reach the source's connection in order, and are delivered in that
  // order: once a barrier sent after them has arrived, so have they.
  const QString barrierPath = QStringLiteral("/quillon/test");
  const QString barrierInterface = QStringLiteral("org.quillon.Test");
  const QString barrierSignal = QStringLiteral("Barrier");
  Barrier barrier;
  ASSERT_TRUE(QDBusConnection::systemBus().connect(QString(), barrierPath, barrierInterface,
                                                   barrierSignal, &barrier, SLOT(pass())));
  const auto passBarrier = [&] {
    const int before = barrier.passed;
    logind.send(QDBusMessage::createSignal(barrierPath, barrierInterface, barrierSignal));
    return fake::waitFor([&] { return barrier.passed > before; }, signalTimeoutMs);
  };
  const auto prepareForSleep = [](bool goingToSleep) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    signal << goingToSleep;
    return signal;
  };

  // From anybody but logind: no wake. The stranger's blocking call returns once the bus has
  // routed the signal it sent before, so that signal would come ahead of the barrier.
  ASSERT_TRUE(stranger.send(prepareForSleep(false)));
  stranger.call(QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
  ASSERT_TRUE(passBarrier());
  EXPECT_EQ(wakes, 0);

  ASSERT_TRUE(logind.send(prepareForSleep(true)));
  ASSERT_TRUE(passBarrier());
  EXPECT_EQ(wakes, 0) << "going to sleep is no wake";

  ASSERT_TRUE(logind.send(prepareForSleep(false)));
  ASSERT_TRUE(passBarrier());
  EXPECT_EQ(wakes, 1);

  QDBusConnection::disconnectFromBus(logindName);
  QDBusConnection::disconnectFromBus(strangerName);
}

} // namespace
} // namespace quillon

#include "AvahiAdvertiser_test.moc"
