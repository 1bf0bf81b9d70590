/*
 * Brings up a display server and a message bus as child processes and points this process's
 * environment at them. The constructor works in a fixed order: find both programs, make a runtime
 * directory, start the display, then the bus, because the environment is set just before the bus
 * starts and has to name the display by then. A step that fails here leaves its reason in whyNot_,
 * and that text alone decides whether the session counts as available.
 */
#include "Quillon/testing/DesktopSession.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace quillon::harness {

DesktopSession::DesktopSession() {
  for (const char* program : {"Xvfb", "dbus-daemon"}) {
    if (!isExecutableOnPath(program)) {
      whyNot_ = std::string(program) + " is not installed";
      return;
    }
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "quillon-desktop-XXXXXX");
  // mkdtemp writes the final name over the X's in place, so it needs a writable string.
  // runtimeDirectory_ is set only after it succeeds, which keeps the destructor from removing
  // anything otherwise.
  if (mkdtemp(pattern.data()) == nullptr) {
    whyNot_ = std::string("cannot create a runtime directory: ") + std::strerror(errno);
    return;
  }
  runtimeDirectory_ = pattern;
  if (startDisplay() && startBus()) {
    return;
  }
  bus_.stop();
  displayServer_.stop();
}

DesktopSession::~DesktopSession() {
  input_.reset(); // Xlib ends the process when its display goes first
  bus_.stop();
  displayServer_.stop();
  if (!runtimeDirectory_.empty()) {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(runtimeDirectory_, ignored);
  }
}

DesktopSession& DesktopSession::shared() {
  static DesktopSession session;
  return session;
}

bool DesktopSession::startDisplay() {
  const std::string log = runtimeDirectory_ + "/xvfb.log";
  // With -displayfd Xvfb picks a free display number itself and reports it, so sessions running
  // side by side do not compete for one. A reported "7" becomes the display name ":7".
  const auto number = displayServer_.startReporting(
      {{"Xvfb", "-displayfd", std::to_string(ServiceProcess::reportDescriptor), "-screen", "0",
        "1280x800x24", "-nolisten", "tcp", "-noreset"}},
      log, startTimeoutMs);
  if (!number || number->empty()) {
    whyNot_ = "Xvfb did not start: " + readFile(log);
    return false;
  }
  display_ = ":" + *number;
  return true;
}

bool DesktopSession::startBus() {
  // The bus listens at an address chosen here, so that the environment that services started
  // by activation inherit from the daemon already names it.
  busAddress_ = "unix:path=" + runtimeDirectory_ + "/bus";
  setEnvironment();
  return startSessionBus(bus_, busAddress_, runtimeDirectory_ + "/dbus.log", startTimeoutMs,
                         whyNot_);
}

void DesktopSession::setEnvironment() {
  environment_.change("DISPLAY", display_);
  environment_.change("DBUS_SESSION_BUS_ADDRESS", busAddress_);
  environment_.change("XDG_RUNTIME_DIR", runtimeDirectory_);
  environment_.change("QT_QPA_PLATFORM", "xcb");
  environment_.change("WAYLAND_DISPLAY", std::nullopt);
  // The app picks its idle source and typing route by the session's kind.
  environment_.change("XDG_SESSION_TYPE", "x11");
  enableAccessibility(environment_);
}

std::unique_ptr<QProcess> DesktopSession::launch(const QString& program,
                                                 const QStringList& arguments) const {
  return launchInOwnGroup(program, arguments);
}

bool DesktopSession::userActs() {
  if (!input_) {
    input_ = std::make_unique<InputSource>(display_);
  }
  if (!input_->hasUserDevices()) {
    return false;
  }
  input_->user(InputSource::Kind::motion);
  return true;
}

} // namespace quillon::harness
