// The relay app as launchers, service managers and scripts start it, without a desktop: with a
// standard error that nobody reads or that nobody reads any more, with a stop signal ignored, and
// two at once in one home. It runs offscreen, without a
// session bus, in a temporary home; the phones are Qt's TLS sockets.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/ServiceProcess.h"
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

// The TCP port on which the process listens, or absent: what its log would say, for an app whose
// log goes nowhere.
std::optional<std::uint16_t> listeningPort(qint64 pid) {
  const std::filesystem::path process = "/proc/" + std::to_string(pid);
  std::set<std::string> sockets;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(process / "fd", error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.starts_with("socket:[")) {
      sockets.insert(target.substr(8, target.size() - 9));
    }
  }
  // Lines of /proc/net/tcp: slot, local address:port (hex), remote, state (0A listening), ...,
  // the socket's inode as the tenth field.
  constexpr std::string_view listening = "0A";
  for (const char* table : {"net/tcp", "net/tcp6"}) {
    std::ifstream lines(process / table);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeouts, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeouts >> inode;
      if (state == listening && sockets.contains(inode)) {
        return static_cast<std::uint16_t>(
            std::stoul(local.substr(local.find(':') + 1), nullptr, 16));
      }
    }
  }
  return std::nullopt;
}

// Whether the process ignores the signal (the SigIgn mask of its status).
bool ignoresSignal(qint64 pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("SigIgn:")) {
      return ((std::stoull(line.substr(line.find_first_not_of(" \t", 7)), nullptr, 16) >>
               (signal - 1)) &
              1U) != 0;
    }
  }
  return false;
}

TEST(AppProcess, StartedWithAStopSignalIgnoredAndALogPipeWithoutReaderItServesAndStops) {
  fake::ensureCoreApplication();
  const struct {
    const char* name;
    int ignored;
    int stopSignal;
  } cases[] = {
      // sh -c 'quillon 2>&1 | true & wait'
      {"SIGINT ignored, as in a script's background job", SIGINT, SIGTERM},
      // ( trap '' TERM; quillon 2>&1 | true )
      {"SIGTERM ignored", SIGTERM, SIGINT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Home home;
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    // The reader has gone before the app writes its first line.
    ::close(ends[0]);
    tessel::FileDescriptor logWrite(ends[1]);
    QProcess app;
    app.setProcessEnvironment(home.environment());
    const int logEnd = logWrite.get();
    const int ignored = c.ignored;
    app.setChildProcessModifier([logEnd, ignored] {
      ::signal(ignored, SIG_IGN);
      ::dup2(logEnd, STDERR_FILENO);
    });
    app.start(QStringLiteral(QUILLON_APP));
    ASSERT_TRUE(app.waitForStarted(startMs));
    logWrite.close();

    std::optional<std::uint16_t> port;
    ASSERT_TRUE(waitFor(
        [&] {
          port = listeningPort(app.processId());
          return port || app.state() == QProcess::NotRunning;
        },
        startMs));
    ASSERT_TRUE(port) << "ended with " << (app.exitStatus() == QProcess::CrashExit ? "signal " : "")
                      << app.exitCode();
    EXPECT_GE(hello(*port, home.key()), 0);
    // Not only the app's first lines: no write of any library's ends it either.
    EXPECT_TRUE(ignoresSignal(app.processId(), SIGPIPE));
    ::kill(static_cast<pid_t>(app.processId()), c.stopSignal);
    ASSERT_TRUE(app.waitForFinished(stopMs));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
  }
}

// A display server that takes connections and never answers: an Xvfb that is stopped
// (SIGSTOP), or a Wayland socket that nobody accepts on. The app serves offscreen once the
// display has had its time to answer, and a stop signal ends it with 0 before that, too.
TEST(AppProcess, ADisplayThatNeverAnswersHoldsTheAppUpOnlyForAMoment) {
  fake::ensureCoreApplication();
  if (!harness::isExecutableOnPath("Xvfb")) {
    GTEST_SKIP() << "Xvfb is not installed";
  }
  QTemporaryDir scratch;
  harness::ServiceProcess xvfb;
  const auto number = xvfb.startReporting(
      {{"Xvfb", "-displayfd", std::to_string(harness::ServiceProcess::reportDescriptor),
        "-nolisten", "tcp"}},
      (scratch.path() + "/xvfb.log").toStdString(), startMs);
  ASSERT_TRUE(number) << harness::readFile((scratch.path() + "/xvfb.log").toStdString());
  const QString stoppedDisplay = QStringLiteral(":") + QString::fromStdString(*number);
  ASSERT_EQ(::kill(xvfb.pid(), SIGSTOP), 0);

  const struct {
    const char* name;
    bool x11;
    bool wayland;
    bool stopWhileWaiting;
  } cases[] = {
      {"a stopped X server", true, false, false},
      {"a Wayland socket that never answers", false, true, false},
      {"both", true, true, false},
      {"a stop while the display has its time", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Home home;
    QProcessEnvironment environment = home.environment();
    // A listening socket whose connections are never accepted: the compositor's connect
    // succeeds, and its first round trip waits.
    const QString waylandName = QStringLiteral("wayland-silent");
    tessel::FileDescriptor silent(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path =
        (environment.value("XDG_RUNTIME_DIR") + "/" + waylandName).toStdString();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(silent.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent.get(), SOMAXCONN), 0);
    if (c.x11) {
      environment.insert("DISPLAY", stoppedDisplay);
    }
    if (c.wayland) {
      environment.insert("WAYLAND_DISPLAY", waylandName);
    }
    QProcess app;
    app.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    app.start(QStringLiteral(QUILLON_APP));
    ASSERT_TRUE(app.waitForStarted(startMs));
    QByteArray log;
    if (c.stopWhileWaiting) {
      // The app is waiting for the display: the stop ends it at once.
      waitFor([] { return false; }, 1000);
      ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
      ASSERT_TRUE(app.waitForFinished(stopMs));
      EXPECT_LT(clock.elapsed(), 1000 + stopMs);
      EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
      continue;
    }
    ASSERT_TRUE(waitFor(
        [&] {
          log += app.readAllStandardError();
          return log.contains("relay listening on port") || app.state() == QProcess::NotRunning;
        },
        startMs))
        << log.toStdString();
    EXPECT_TRUE(log.contains("relay listening on port")) << log.toStdString();
    EXPECT_TRUE(log.contains("Windows on Qt's platform offscreen")) << log.toStdString();
    EXPECT_TRUE(log.contains("does not answer")) << log.toStdString();
    EXPECT_EQ(stop(app), 0) << log.toStdString();
  }
  ::kill(xvfb.pid(), SIGCONT);
}

// A home whose key folder cannot be made (its parent is read-only): the app serves a key held in
// memory, and a second app started there ends with 3 instead of serving another. The apps run
// as the user nobody, whom permissions stop (root's apps would write anyway).
TEST(AppProcess, InAHomeThatCannotBeWrittenOneAppServes) {
  fake::ensureCoreApplication();
  if (::geteuid() != 0) {
    GTEST_SKIP() << "runs the apps as another user, which takes root";
  }
  // A clone in a folder that only its owner may enter (mktemp -d) keeps the program from nobody.
  for (QFileInfo folder(QStringLiteral(QUILLON_APP)); !folder.isRoot();
       folder = QFileInfo(folder.absolutePath())) {
    struct stat status {};
    if (::stat(folder.absolutePath().toUtf8().constData(), &status) == 0 &&
        (status.st_mode & S_IXOTH) == 0) {
      GTEST_SKIP() << "the user nobody cannot reach the program: "
                   << folder.absolutePath().toStdString() << " is closed to others";
    }
  }
  constexpr uid_t nobody = 65534;
  Home home;
  const QProcessEnvironment environment = home.environment();
  const QString homePath = environment.value("HOME");
  for (const char* folder : {"", "/runtime", "/config", "/data"}) {
    const QString path = homePath + folder;
    ::mkdir(path.toUtf8().constData(), S_IRWXU);
    ASSERT_EQ(::chown(path.toUtf8().constData(), nobody, nobody), 0) << folder;
  }
  // The key folder's parent: nobody may read it, not write it.
  ASSERT_EQ(::chmod((homePath + "/data").toUtf8().constData(), 0555), 0);
  const auto asNobody = [] {
    ::setgroups(0, nullptr);
    ::setgid(nobody);
    ::setuid(nobody);
  };

  QProcess first;
  first.setProcessEnvironment(environment);
  first.setChildProcessModifier(asNobody);
  first.start(QStringLiteral(QUILLON_APP));
  QByteArray firstLog;
  ASSERT_TRUE(waitFor(
      [&] {
        firstLog += first.readAllStandardError();
        return firstLog.contains("relay listening on port") ||
               first.state() == QProcess::NotRunning;
      },
      startMs))
      << firstLog.toStdString();
  ASSERT_TRUE(firstLog.contains("relay listening on port")) << firstLog.toStdString();

  QProcess second;
  second.setProcessEnvironment(environment);
  second.setChildProcessModifier(asNobody);
  second.start(QStringLiteral(QUILLON_APP));
  ASSERT_TRUE(second.waitForFinished(startMs)) << "both serve";
  const QByteArray secondLog = second.readAllStandardError();
  EXPECT_EQ(second.exitCode(), alreadyRunningStatus) << secondLog.toStdString();
  EXPECT_TRUE(secondLog.contains("Quillon already runs for this home")) << secondLog.toStdString();
  EXPECT_EQ(stop(first), 0);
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
