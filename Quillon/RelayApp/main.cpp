// Quillon: the desktop end of the phone keyboard's relay. It lives in the system tray, types
// what paired phones send into the focused field, and ends through its panel's quit button, or
// when SIGTERM, SIGHUP or SIGINT asks it to, in the same way.

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "Quillon/LinuxServices/LinuxRelayServices.h"
#include "Quillon/RelayApp/CoreLog.h"
#include "Quillon/RelayApp/PlatformRequest.h"
#include "Quillon/RelayApp/RelayApp.h"
#include "Quillon/platform/linux/DisplayProbe.h"
#include "Quillon/platform/linux/KeyFile.h"
#include "Quillon/platform/linux/KeyFolderLock.h"
#include "Quillon/platform/linux/PlatformLog.h"
#include "Quillon/platform/linux/QueuedLogWriter.h"
#include "Quillon/platform/linux/StandardDescriptors.h"
#include "Quillon/platform/linux/StopSignals.h"
#include "Quillon/platform/linux/loginitem/XdgLoginItem.h"
#include "TesselCore/base/AtomicFile.h"

namespace {

// The exit statuses of an app that ends because another one runs for the same home, and because
// the platform for its windows did not start.
constexpr int alreadyRunningStatus = 3;
constexpr int noWindowsStatus = 4;
// How long the app's last log lines may hold up its end: a reader that reads has them by then,
// and one that does not must not keep the app from ending.
constexpr std::chrono::milliseconds finalLogFlush{250};

// True when the command line names a platform plug-in.
bool namesPlatform(int argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    if (std::strcmp(argv[index], "-platform") == 0 || std::strcmp(argv[index], "--platform") == 0) {
      return true;
    }
  }
  return false;
}

// The first of the program's own code (its constructors of the highest priority run before every
// other initialiser, and the libraries are loaded by then). Descriptors 0 to 2 that the program
// was started without get /dev/null before anything opens a file or socket of its own; and a
// stop signal from here on waits for main's StopSignals instead of ending the program with the
// default action. And a write into a pipe whose reader has gone (a log piped into a program that
// ended) fails instead of ending the program, wherever it comes from.
[[gnu::constructor(101)]] void startSafely() {
  quillon::fillClosedStandardDescriptors();
  quillon::ignoreBrokenPipes();
  quillon::StopSignals::holdBack();
}

// Unsets the variable that names `display` when the display is named and does not answer.
void forgetSilentDisplay(const char* variable, const std::string& display, bool answers) {
  if (display.empty() || answers) {
    return;
  }
  qCWarning(quillon::platformLog,
            "%s=%s does not answer within %lld ms: the app goes on as without that display",
            variable, display.c_str(),
            static_cast<long long>(quillon::DisplayProbe::answerLimit.count()));
  qunsetenv(variable);
}

// Takes the home's key folder for this app, before the key is read or made; false when another
// app holds it. Temporary files that a key write left behind when its app ended halfway go: no
// write is under way now that this app holds the folder.
bool holdKeyFolder(std::optional<quillon::KeyFolderLock>& lock) {
  const std::filesystem::path folder = quillon::KeyFile::defaultPath().parent_path();
  lock = quillon::KeyFolderLock::take(folder);
  switch (lock->outcome()) {
  case quillon::KeyFolderLock::Outcome::heldElsewhere:
    qCCritical(quillon::platformLog,
               "Quillon already runs for this home (it holds %s): this one ends, so that one "
               "app serves the key",
               folder.c_str());
    return false;
  case quillon::KeyFolderLock::Outcome::failed:
    qCWarning(quillon::platformLog,
              "The key folder %s could not be locked (%s): a second app for this home would not "
              "be noticed",
              folder.c_str(), std::strerror(lock->error()));
    return true;
  case quillon::KeyFolderLock::Outcome::held:
    break;
  }
  if (lock->lockedFolder() != folder) {
    qCWarning(quillon::platformLog,
              "The key folder %s cannot be made (%s): %s stands in for it as the lock that keeps "
              "a second app of this home from serving",
              folder.c_str(), std::strerror(lock->error()), lock->lockedFolder().c_str());
    return true;
  }
  if (lock->modeError() != 0) {
    qCWarning(quillon::platformLog, "The key folder %s could not be made owner-only (0700): %s",
              folder.c_str(), std::strerror(lock->modeError()));
  }
  if (const int removed = tessel::removeLeftoverTemporaries(folder); removed > 0) {
    qCInfo(quillon::platformLog, "Removed %d temporary file(s) that an ended key write left in %s",
           removed, folder.c_str());
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  // Each named display is asked at once, on threads of their own, while the start goes on.
  const std::string qtPlatform = qgetenv("QT_QPA_PLATFORM").toStdString();
  const std::string display = qgetenv("DISPLAY").toStdString();
  const std::string waylandDisplay = qgetenv("WAYLAND_DISPLAY").toStdString();
  const auto probeDeadline = std::chrono::steady_clock::now() + quillon::DisplayProbe::answerLimit;
  const quillon::DisplayProbe x11Probe = quillon::DisplayProbe::x11(display);
  const quillon::DisplayProbe waylandProbe = quillon::DisplayProbe::wayland(waylandDisplay);
  bool x11Answers = false;
  bool waylandAnswers = false;
  const quillon::PlatformRequest platformRequest{
      .qtPlatform = qtPlatform,
      .platformArgument = namesPlatform(argc, argv),
      .display = display,
      .waylandDisplay = waylandDisplay,
      .displayAnswers = [&x11Answers] { return x11Answers; },
      .waylandDisplayAnswers = [&waylandAnswers] { return waylandAnswers; },
  };
  // The log first, so that no line goes to standard error around it. It never holds the app
  // up; a platform that Qt cannot start (one the user named) ends the app with a line of its own
  // instead of Qt's abort. The hook stays for the rest of the process, so it holds what it needs.
  const auto startingWindows = std::make_shared<std::atomic<bool>>(false);
  quillon::installQueuedStandardErrorLog(
      [startingWindows, failure = quillon::platformFailure(platformRequest)](
          std::string_view) -> std::optional<quillon::FatalEnd> {
        if (!*startingWindows) {
          return std::nullopt;
        }
        return quillon::FatalEnd{failure, noWindowsStatus};
      });
  // Then the stop signals (held back since startSafely). Until the key is read or made, nothing
  // is under way that a stop would cut in half, and a display may keep the start waiting where
  // no event loop runs (Qt's platform, the desktop's adapters): a stop signal ends the app at
  // once, with status 0. From the key on, it waits for the event loop.
  quillon::StopSignals stopSignals;
  stopSignals.endEarlyStopsWith([](int) {
    quillon::flushQueuedStandardErrorLog(finalLogFlush);
    ::_exit(0);
  });
  std::optional<quillon::KeyFolderLock> keyFolderLock;
  if (!holdKeyFolder(keyFolderLock)) {
    quillon::flushQueuedStandardErrorLog(finalLogFlush);
    return alreadyRunningStatus;
  }
  // A display that does not answer counts as none, for Qt and for the desktop's adapters alike,
  // which would otherwise wait on it for good.
  x11Answers = x11Probe.answersBy(probeDeadline);
  waylandAnswers = waylandProbe.answersBy(probeDeadline);
  forgetSilentDisplay("DISPLAY", display, x11Answers);
  forgetSilentDisplay("WAYLAND_DISPLAY", waylandDisplay, waylandAnswers);
  if (const std::string platforms = quillon::platformsToTry(platformRequest); !platforms.empty()) {
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platforms));
  }
  *startingWindows = true;
  QApplication application(argc, argv);
  *startingWindows = false;
  tessel::setLogHook(quillon::coreLogHook());
  qCInfo(quillon::platformLog, "Windows on Qt's platform %s: %s",
         qUtf8Printable(QGuiApplication::platformName()),
         quillon::platformReason(platformRequest, QGuiApplication::platformName().toStdString())
             .c_str());
  // There is no main window: closing the onboarding or panel window leaves the app running.
  QApplication::setQuitOnLastWindowClosed(false);
  QCoreApplication::setOrganizationName(QStringLiteral("Lumbrett"));
  QCoreApplication::setApplicationName(QStringLiteral("Quillon"));

  QSettings settings;
  quillon::RelayAppOptions options;
  options.loginItem =
      std::make_shared<quillon::XdgLoginItem>(quillon::XdgLoginItem::forCurrentUser());
  auto desktop = quillon::makeLinuxRelayServices(settings);
  options.canType = desktop.canType;
  // A stop signal ends the app as the panel's quit button does, once the text under way is
  // over, then the event loop without asking any window (QCoreApplication::quit would let a
  // window that only hides refuse).
  quillon::RelayApp* relayApp = nullptr;
  stopSignals.deliverTo([&relayApp](int) {
    if (relayApp != nullptr) {
      relayApp->stop();
    } else {
      QCoreApplication::exit(0);
    }
  });
  quillon::RelayApp app(std::move(desktop.services), settings, std::move(options));
  relayApp = &app;
  // The tray icon and the first-run window come once the event loop runs.
  QTimer::singleShot(0, &app, [&app] { app.finishLaunching(); });
  QApplication::exec();
  quillon::flushQueuedStandardErrorLog(finalLogFlush);
  return 0;
}
