#include "Quillon/testing/DesktopSession.h"

#include <QProcessEnvironment>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillon::harness {
namespace {

// The descriptor on which a started service reports where it listens.
constexpr int reportDescriptor = 3;
// How often a stopping service is looked at.
constexpr auto stopPollInterval = std::chrono::milliseconds(10);

// Starts argv[0] (searched on PATH) in a new process group, with stdin and stdout on
// /dev/null, stderr into `logPath`, and `reportWrite` as descriptor 3. The service is told to
// stop when this process dies, so that a test killed at its time-out leaves nothing behind.
// Returns the process id, or -1 with errno set.
pid_t spawnInOwnGroup(const std::vector<std::string>& arguments, int reportWrite,
                      const std::string& logPath) {
  // Everything the child needs is prepared before the fork: after it, only calls that are
  // safe in a forked child of a threaded process.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const int nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int nullOutput = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const pid_t parent = getpid();
  const pid_t pid = (nullInput >= 0 && nullOutput >= 0 && log >= 0) ? fork() : -1;
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) {
      _exit(1);
    }
    dup2(nullInput, STDIN_FILENO);
    dup2(nullOutput, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    dup2(reportWrite, reportDescriptor);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  const int savedErrno = errno;
  for (const int descriptor : {nullInput, nullOutput, log}) {
    if (descriptor >= 0) {
      close(descriptor);
    }
  }
  errno = savedErrno;
  return pid;
}

// Reads one line from the descriptor within the timeout; absent at the timeout or at the end.
std::optional<std::string> readLine(int descriptor, int timeoutMs) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return std::nullopt;
    }
    pollfd watched{descriptor, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return std::nullopt;
    }
    char byte = 0;
    const ssize_t count = read(descriptor, &byte, 1);
    if (count <= 0) {
      return std::nullopt;
    }
    if (byte == '\n') {
      return line;
    }
    line.push_back(byte);
  }
}

// Starts a service that reports on descriptor 3 and reads its first line.
std::optional<std::string> startReporting(const std::vector<std::string>& arguments,
                                          const std::string& logPath, pid_t& pid) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  pid = spawnInOwnGroup(arguments, report[1], logPath);
  close(report[1]);
  std::optional<std::string> line;
  if (pid > 0) {
    line = readLine(report[0], DesktopSession::startTimeoutMs);
  }
  close(report[0]);
  return line;
}

bool isExecutableOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) {
    return false;
  }
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string directory(rest.substr(0, colon));
    const std::string candidate = directory + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(colon + 1);
  }
  return false;
}

std::string readFile(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "r")) {
    char chunk[512];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
      text.append(chunk, count);
    }
    std::fclose(file);
  }
  return text;
}

} // namespace

DesktopSession::DesktopSession() {
  for (const char* program : {"Xvfb", "dbus-daemon"}) {
    if (!isExecutableOnPath(program)) {
      whyNot_ = std::string(program) + " is not installed";
      return;
    }
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "quillon-desktop-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) {
    whyNot_ = std::string("cannot create a runtime directory: ") + std::strerror(errno);
    return;
  }
  runtimeDirectory_ = pattern;
  if (startDisplay() && startBus()) {
    return;
  }
  stop(bus_);
  stop(displayServer_);
}

DesktopSession::~DesktopSession() {
  stop(bus_);
  stop(displayServer_);
  for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
    if (it->second) {
      setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
  if (!runtimeDirectory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDirectory_, ignored);
  }
}

DesktopSession& DesktopSession::shared() {
  static DesktopSession session;
  return session;
}

bool DesktopSession::startDisplay() {
  const std::string log = runtimeDirectory_ + "/xvfb.log";
  const auto number =
      startReporting({"Xvfb", "-displayfd", std::to_string(reportDescriptor), "-screen", "0",
                      "1280x800x24", "-nolisten", "tcp", "-noreset"},
                     log, displayServer_.pid);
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
  const std::string log = runtimeDirectory_ + "/dbus.log";
  const auto address = startReporting({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                       "--address=" + busAddress_,
                                       "--print-address=" + std::to_string(reportDescriptor)},
                                      log, bus_.pid);
  if (!address || address->empty()) {
    whyNot_ = "dbus-daemon did not start: " + readFile(log);
    return false;
  }
  return true;
}

void DesktopSession::setEnvironment() {
  const auto change = [this](const std::string& name, std::optional<std::string> value) {
    const char* earlier = std::getenv(name.c_str());
    savedEnvironment_.emplace_back(name,
                                   earlier ? std::optional<std::string>(earlier) : std::nullopt);
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  };
  change("DISPLAY", display_);
  change("DBUS_SESSION_BUS_ADDRESS", busAddress_);
  change("XDG_RUNTIME_DIR", runtimeDirectory_);
  // Toolkits expose their widgets on the accessibility bus even without a screen reader.
  change("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  change("NO_AT_BRIDGE", "0");
  change("QT_QPA_PLATFORM", "xcb");
  // Anything that would steer a client to another desktop's accessibility bus or display.
  change("GTK_A11Y", std::nullopt);
  change("AT_SPI_BUS_ADDRESS", std::nullopt);
  change("AT_SPI_DISPLAY", std::nullopt);
  change("WAYLAND_DISPLAY", std::nullopt);
}

void DesktopSession::stop(Service& service) const {
  if (service.pid <= 0) {
    return;
  }
  // The group holds the service and whatever it started (the bus's activated services). The
  // leader is reaped only at the end, so that the group's id cannot pass to another process
  // while it is being signalled.
  kill(-service.pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(stopTimeoutMs);
  siginfo_t exited{};
  while (waitid(P_PID, static_cast<id_t>(service.pid), &exited, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         exited.si_pid == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(stopPollInterval);
  }
  kill(-service.pid, SIGKILL);
  waitpid(service.pid, nullptr, 0);
  service.pid = -1;
}

std::unique_ptr<QProcess> DesktopSession::launch(const QString& program,
                                                 const QStringList& arguments) const {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  process->setChildProcessModifier([] {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
  });
  process->setProgram(program);
  process->setArguments(arguments);
  process->start();
  return process;
}

} // namespace quillon::harness
