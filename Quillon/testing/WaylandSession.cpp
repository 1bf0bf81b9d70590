#include "Quillon/testing/WaylandSession.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <thread>
#include <unistd.h>
#include <wayland-client.h>

namespace quillon::harness {
namespace {

// The user a root test process runs the compositor as.
constexpr const char* compositorUser = "nobody";
// How long the keep-alive keyboard sleeps, in milliseconds: longer than any test process runs.
constexpr const char* keyboardSleepMs = "86400000";
// How often the seat is asked whether its keyboard has appeared.
constexpr auto seatPollInterval = std::chrono::milliseconds(10);

// No bindings that could take the keys the tests type, and a report of the socket's name and
// the X display (empty without X server) once the compositor runs its start-up commands.
constexpr const char* compositorReport = "exec sh -c 'echo \"$WAYLAND_DISPLAY $DISPLAY\" >&3'\n";
// The X server, started by the first X client, lets in only its own user: the report waits
// until it also lets in the test's user, who may be another (root).
constexpr const char* compositorReportWithX =
    "exec sh -c 'xhost +si:localuser:$0 >/dev/null && echo \"$WAYLAND_DISPLAY $DISPLAY\" >&3' ";

// Whether the compositor's seat offers a keyboard, asked over a connection of its own until it
// does or the time is up.
bool waitForSeatKeyboard(const std::string& display, int timeoutMs) {
  wl_display* connection = wl_display_connect(display.c_str());
  if (connection == nullptr) {
    return false;
  }
  struct Seat {
    wl_seat* seat = nullptr;
    uint32_t capabilities = 0;
  } seat;
  static const wl_seat_listener seatListener = {
      [](void* data, wl_seat*, uint32_t capabilities) {
        static_cast<Seat*>(data)->capabilities = capabilities;
      },
      [](void*, wl_seat*, const char*) {},
  };
  static const wl_registry_listener registryListener = {
      [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        auto* found = static_cast<Seat*>(data);
        if (found->seat == nullptr && std::strcmp(interface, wl_seat_interface.name) == 0) {
          found->seat =
              static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
          wl_seat_add_listener(found->seat, &seatListener, found);
        }
      },
      [](void*, wl_registry*, uint32_t) {},
  };
  wl_registry* registry = wl_display_get_registry(connection);
  wl_registry_add_listener(registry, &registryListener, &seat);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool hasKeyboard = false;
  while (wl_display_roundtrip(connection) >= 0) {
    hasKeyboard = (seat.capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasKeyboard || std::chrono::steady_clock::now() > deadline) {
      break;
    }
    std::this_thread::sleep_for(seatPollInterval);
  }
  if (seat.seat != nullptr) {
    wl_seat_destroy(seat.seat);
  }
  wl_registry_destroy(registry);
  wl_display_disconnect(connection);
  return hasKeyboard;
}

} // namespace

WaylandSession::WaylandSession(bool xwayland) {
  for (const char* program : {"sway", "wtype", "dbus-daemon"}) {
    if (!isExecutableOnPath(program)) {
      whyNot_ = std::string(program) + " is not installed";
      return;
    }
  }
  if (prepareDirectories() && startCompositor(xwayland) && attachKeyboard() && startBus()) {
    return;
  }
  bus_.stop();
  keyboard_.stop();
  compositor_.stop();
}

WaylandSession::~WaylandSession() {
  bus_.stop();
  keyboard_.stop();
  compositor_.stop();
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

WaylandSession& WaylandSession::shared() {
  static WaylandSession session;
  return session;
}

bool WaylandSession::prepareDirectories() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillon-wayland-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) {
    whyNot_ = std::string("cannot create a runtime directory: ") + std::strerror(errno);
    return false;
  }
  directory_ = pattern;
  namespace fs = std::filesystem;
  std::error_code error;
  // The compositor's user passes through to its own directory, and sees nothing else.
  fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                  error);
  for (const char* name : {"/compositor", "/client"}) {
    if (!error) {
      fs::create_directory(directory_ + name, error);
    }
    if (!error) {
      fs::permissions(directory_ + name, fs::perms::owner_all, error);
    }
  }
  if (error) {
    whyNot_ = "cannot prepare the runtime directories: " + error.message();
    return false;
  }
  return true;
}

bool WaylandSession::startCompositor(bool xwayland) {
  const std::string runtime = directory_ + "/compositor";
  if (xwayland) {
    const passwd* tester = getpwuid(geteuid());
    if (!isExecutableOnPath("Xwayland")) {
      whyNot_ = "Xwayland is not installed";
      return false;
    }
    if (tester == nullptr || !isExecutableOnPath("xhost")) {
      whyNot_ = "cannot let this user into the compositor's X server (is xhost installed?)";
      return false;
    }
    std::ofstream(runtime + "/config") << "xwayland enable\n"
                                       << compositorReportWithX << tester->pw_name << "\n";
  } else {
    std::ofstream(runtime + "/config") << "xwayland disable\n" << compositorReport;
  }
  ServiceProcess::Command command{{"sway", "-c", runtime + "/config"}, std::vector<std::string>{}};
  if (geteuid() == 0) {
    const passwd* user = getpwnam(compositorUser);
    if (user == nullptr) {
      whyNot_ = std::string("sway does not run as root, and there is no user ") + compositorUser;
      return false;
    }
    command.user = {user->pw_uid, user->pw_gid};
    for (const std::string& path : {runtime, runtime + "/config"}) {
      if (chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
        whyNot_ = "cannot give the compositor its runtime directory: " +
                  std::string(std::strerror(errno));
        return false;
      }
    }
  }
  const char* path = std::getenv("PATH");
  *command.environment = {
      "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
      "HOME=" + runtime,
      "XDG_RUNTIME_DIR=" + runtime,
      "WLR_BACKENDS=headless",
      "WLR_RENDERER=pixman",
      "WLR_LIBINPUT_NO_DEVICES=1",
  };
  const std::string log = directory_ + "/sway.log";
  const auto report = compositor_.startReporting(command, log, startTimeoutMs);
  const std::size_t space = report ? report->find(' ') : std::string::npos;
  if (space == 0 || space == std::string::npos) {
    whyNot_ = "sway did not start: " + readFile(log);
    return false;
  }
  display_ = runtime + "/" + report->substr(0, space);
  xDisplay_ = report->substr(space + 1);
  if (xwayland && xDisplay_.empty()) {
    whyNot_ = "sway started no X server: " + readFile(log);
    return false;
  }
  return true;
}

bool WaylandSession::attachKeyboard() {
  environment_.change("WAYLAND_DISPLAY", display_);
  environment_.change("XDG_RUNTIME_DIR", directory_ + "/client");
  environment_.change("XDG_SESSION_TYPE", "wayland");
  environment_.change("DISPLAY", std::nullopt);
  environment_.change("QT_QPA_PLATFORM", "wayland");
  environment_.change("GDK_BACKEND", "wayland");
  const std::string log = directory_ + "/keyboard.log";
  if (!keyboard_.start({{"wtype", "-s", keyboardSleepMs}}, log) ||
      !waitForSeatKeyboard(display_, startTimeoutMs)) {
    whyNot_ = "the compositor's seat got no keyboard: " + readFile(log);
    return false;
  }
  return true;
}

bool WaylandSession::startBus() {
  // As for DesktopSession: the address is chosen first, so that the services the bus activates
  // inherit an environment that already names it.
  busAddress_ = "unix:path=" + directory_ + "/client/bus";
  environment_.change("DBUS_SESSION_BUS_ADDRESS", busAddress_);
  enableAccessibility(environment_);
  return startSessionBus(bus_, busAddress_, directory_ + "/dbus.log", startTimeoutMs, whyNot_);
}

std::unique_ptr<QProcess> WaylandSession::launch(const QString& program,
                                                 const QStringList& arguments) const {
  return launchInOwnGroup(program, arguments);
}

void WaylandSession::stopCompositor() {
  keyboard_.stop();
  compositor_.stop();
}

bool WaylandSession::typeAsUser(const QStringList& wtypeArguments) const {
  const auto process = launch(QStringLiteral("wtype"), wtypeArguments);
  return process->waitForFinished(startTimeoutMs) &&
         process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

} // namespace quillon::harness
