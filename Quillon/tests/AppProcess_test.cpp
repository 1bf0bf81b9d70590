// The relay app as launchers, service managers and scripts start it, without a desktop: with a
// standard error that nobody reads, and two at once in one home. It runs offscreen, without a
// session bus, in a temporary home; the phones are Qt's TLS sockets.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/base/FileDescriptor.h"

namespace quillon {
namespace {

using fake::waitFor;

// Enough phones for their log lines (some 100 bytes each) to fill the smallest pipe twice over.
constexpr int phones = 100;
// How soon a phone's hello must be answered, whatever becomes of the log.
constexpr qint64 answerWithinMs = 1000;
// How long the app may take to start and to stop, generous for a loaded machine.
constexpr int startMs = 30'000;
constexpr int stopMs = 10'000;
// The exit status of an app that ends because another runs for its home.
constexpr int alreadyRunningStatus = 3;

// The app's line that says where it listens, with the port as its first capture.
QRegularExpression listeningLine() {
  return QRegularExpression(QStringLiteral("relay listening on port (\\d+)"));
}

// A temporary home, with nothing of the caller's desktop, bus or settings.
class Home {
public:
  Home() { ::mkdir((dir_.path() + "/runtime").toUtf8().constData(), S_IRWXU); }

  QProcessEnvironment environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                             "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"}) {
      environment.remove(name);
    }
    environment.insert("HOME", dir_.path());
    environment.insert("XDG_CONFIG_HOME", dir_.path() + "/config");
    environment.insert("XDG_DATA_HOME", dir_.path() + "/data");
    environment.insert("XDG_CACHE_HOME", dir_.path() + "/cache");
    environment.insert("XDG_STATE_HOME", dir_.path() + "/state");
    environment.insert("XDG_RUNTIME_DIR", dir_.path() + "/runtime");
    return environment;
  }

  tessel::Bytes key() const {
    return tessel::toBytes(tessel::readFile((dir_.path() + "/data/Quillon/relay.key").toStdString())
                               .bytesIfRead()
                               .value_or(""));
  }

private:
  QTemporaryDir dir_;
};

std::unique_ptr<QProcess> startApp(const Home& home) {
  auto app = std::make_unique<QProcess>();
  app->setProcessEnvironment(home.environment());
  app->start(QStringLiteral(QUILLON_APP));
  return app;
}

// Sends SIGTERM and waits for the end; the exit status, or absent when the app did not end.
std::optional<int> stop(QProcess& app) {
  ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
  if (!app.waitForFinished(stopMs) || app.exitStatus() != QProcess::NormalExit) {
    return std::nullopt;
  }
  return app.exitCode();
}

// Connects a phone and sends hello; the milliseconds until the state came back, or -1.
qint64 hello(std::uint16_t port, const tessel::Bytes& key) {
  auto phone = fake::connectPskSocket(port, key);
  if (!waitFor([&] { return phone->isEncrypted(); }, startMs)) {
    return -1;
  }
  QElapsedTimer clock;
  clock.start();
  phone->write("{\"k\":\"hello\",\"v\":1}\n");
  QByteArray answer;
  if (!waitFor(
          [&] {
            answer += phone->readAll();
            return answer.contains("\"k\":\"state\"");
          },
          startMs)) {
    return -1;
  }
  const qint64 took = clock.elapsed();
  phone->disconnectFromHost();
  return took;
}

TEST(AppProcess, AStandardErrorNobodyReadsHoldsNoPhoneUpAndSigtermEndsTheApp) {
  fake::ensureCoreApplication();
  Home home;
  int ends[2] = {-1, -1};
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  tessel::FileDescriptor logRead(ends[0]);
  tessel::FileDescriptor logWrite(ends[1]);
  // The smallest pipe the system allows: a few phones' lines fill it.
  ::fcntl(logWrite.get(), F_SETPIPE_SZ, 0);
  QProcess app;
  app.setProcessEnvironment(home.environment());
  const int logEnd = logWrite.get();
  app.setChildProcessModifier([logEnd] { ::dup2(logEnd, STDERR_FILENO); });
  app.start(QStringLiteral(QUILLON_APP));
  ASSERT_TRUE(app.waitForStarted(startMs));
  logWrite.close();

  // The log is read until the app says where it listens, and then never again.
  QByteArray log;
  std::optional<std::uint16_t> port;
  while (!port) {
    pollfd readable{logRead.get(), POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, startMs), 1) << log.toStdString();
    std::array<char, 4096> chunk{};
    const ssize_t count = ::read(logRead.get(), chunk.data(), chunk.size());
    ASSERT_GT(count, 0) << log.toStdString();
    log.append(chunk.data(), count);
    const auto match = listeningLine().match(QString::fromUtf8(log));
    if (match.hasMatch()) {
      port = static_cast<std::uint16_t>(match.captured(1).toUInt());
    }
  }
  const tessel::Bytes key = home.key();

  for (int phone = 0; phone < phones; ++phone) {
    const qint64 took = hello(*port, key);
    ASSERT_GE(took, 0) << "phone " << phone << " had no answer";
    EXPECT_LT(took, answerWithinMs) << "phone " << phone;
  }
  EXPECT_EQ(stop(app), 0);
}

TEST(AppProcess, OfTwoAppsStartedAtOnceInOneHomeOneServesWithTheFilesKey) {
  fake::ensureCoreApplication();
  constexpr int tries = 3;
  for (int attempt = 0; attempt < tries; ++attempt) {
    SCOPED_TRACE(attempt);
    Home home;
    std::array<std::unique_ptr<QProcess>, 2> apps = {startApp(home), startApp(home)};
    QProcess* serving = nullptr;
    QByteArray logs[2];
    ASSERT_TRUE(waitFor(
        [&] {
          for (std::size_t index = 0; index < apps.size(); ++index) {
            logs[index] += apps[index]->readAllStandardError();
            if (logs[index].contains("relay listening on port")) {
              serving = apps[index].get();
            }
          }
          return serving != nullptr;
        },
        startMs));
    const std::size_t otherIndex = serving == apps[0].get() ? 1 : 0;
    QProcess& other = *apps[otherIndex];
    ASSERT_TRUE(waitFor([&] { return other.state() == QProcess::NotRunning; }, startMs))
        << "both listen";
    EXPECT_EQ(other.exitCode(), alreadyRunningStatus);
    logs[otherIndex] += other.readAllStandardError();
    EXPECT_TRUE(logs[otherIndex].contains("Quillon already runs for this home"))
        << logs[otherIndex].toStdString();

    const QByteArray& log = logs[1 - otherIndex];
    const auto port = static_cast<std::uint16_t>(
        listeningLine().match(QString::fromUtf8(log)).captured(1).toUInt());
    EXPECT_GE(hello(port, home.key()), 0) << "the file's key is the one served";
    EXPECT_EQ(stop(*serving), 0);
  }
}

} // namespace
} // namespace quillon
