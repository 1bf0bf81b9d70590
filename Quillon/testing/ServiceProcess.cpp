/*
 * Forks services into process groups of their own, learns from a pipe or from their log when they
 * are up, and ends each group as a whole. The start methods share one spawn helper and first stop
 * what the object ran before; pid_ then stays set until stop(), even if the service exits by
 * itself or never reports. Environment changes are recorded for undoing, and have to be made
 * before the programs meant to inherit them are launched.
 */
#include "Quillon/testing/ServiceProcess.h"

#include <QProcessEnvironment>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillon::harness {
namespace {

// How often a stopping service is looked at.
constexpr auto stopPollInterval = std::chrono::milliseconds(10);

// The pointers borrow from `strings`, which has to stay alive and unchanged until the exec.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (const std::string& string : strings) {
    pointers.push_back(const_cast<char*>(string.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Forks and execs the command in a new process group, with `reportWrite` (when not negative)
// as the report descriptor. Returns the process id, or -1 with errno set.
pid_t spawnInOwnGroup(const ServiceProcess::Command& command, int reportWrite,
                      const std::string& logPath) {
  // Everything the child needs is prepared before the fork: after it, only calls that are
  // safe in a forked child of a threaded process.
  std::vector<char*> argv = pointersTo(command.arguments);
  std::vector<char*> envp;
  if (command.environment) {
    envp = pointersTo(*command.environment);
  }
  const int nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int nullOutput = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const pid_t parent = getpid();
  const pid_t pid = (nullInput >= 0 && nullOutput >= 0 && log >= 0) ? fork() : -1;
  if (pid == 0) {
    setpgid(0, 0);
    // Groups go first and the user last, because without the old user id the process may no longer
    // change its groups. Exit code 126 means that this failed, 127 below that the exec did.
    if (command.user &&
        (setgroups(0, nullptr) != 0 ||
         setresgid(command.user->second, command.user->second, command.user->second) != 0 ||
         setresuid(command.user->first, command.user->first, command.user->first) != 0)) {
      _exit(126);
    }
    // After the change of user, which clears it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, the signal will never come; a changed parent id
    // shows that.
    if (getppid() != parent) {
      _exit(1);
    }
    dup2(nullInput, STDIN_FILENO);
    dup2(nullOutput, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    if (reportWrite >= 0) {
      dup2(reportWrite, ServiceProcess::reportDescriptor);
    }
    if (command.environment) {
      execvpe(argv[0], argv.data(), envp.data());
    } else {
      execvp(argv[0], argv.data());
    }
    _exit(127);
  }
  // The closes may overwrite the errno that the caller is promised.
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
  // The deadline covers the whole line: with 1000 ms allowed and 300 spent, the next poll gets
  // 700. A line cut off by the end of the pipe counts as none.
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

} // namespace

std::optional<std::string>
ServiceProcess::startReporting(const Command& command, const std::string& logPath, int timeoutMs) {
  stop();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  pid_ = spawnInOwnGroup(command, report[1], logPath);
  // Only with this process's write end closed can the pipe end when the service exits without a
  // report; readLine would otherwise wait out its timeout.
  close(report[1]);
  std::optional<std::string> line;
  if (pid_ > 0) {
    line = readLine(report[0], timeoutMs);
  }
  close(report[0]);
  return line;
}

bool ServiceProcess::start(const Command& command, const std::string& logPath) {
  stop();
  pid_ = spawnInOwnGroup(command, -1, logPath);
  return pid_ > 0;
}

// Absent means success here, the reverse of startReporting.
std::optional<std::string> ServiceProcess::startUntilLogged(const Command& command,
                                                            const std::string& logPath,
                                                            std::string_view readyText,
                                                            int timeoutMs) {
  // The log is appended to: what an earlier run wrote does not count.
  const std::size_t earlier = readFile(logPath).size();
  if (!start(command, logPath)) {
    return command.arguments.front() + " did not start";
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string written;
  for (;;) {
    const std::string log = readFile(logPath);
    // With 120 bytes in the log beforehand, the search covers byte 120 onwards. The min keeps
    // substr from throwing if the log has become shorter.
    written = log.substr(std::min(earlier, log.size()));
    if (written.find(readyText) != std::string::npos) {
      return std::nullopt;
    }
    // While the service runs, WNOHANG makes waitid return at once with si_pid still zero. WNOWAIT
    // leaves an exited service unreaped, so that stop() can still signal its group by id.
    siginfo_t exited{};
    const bool ended =
        waitid(P_PID, static_cast<id_t>(pid_), &exited, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        exited.si_pid != 0;
    if (ended || std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(stopPollInterval);
  }
  stop();
  return command.arguments.front() + " did not come up: " + written;
}

void ServiceProcess::stop() {
  // Besides making repeated calls harmless, this keeps -1 from kill, where the negated id would be
  // 1, another process.
  if (pid_ <= 0) {
    return;
  }
  // The leader is reaped only at the end, so that the group's id cannot pass to another process
  // while it is being signalled.
  kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(stopTimeoutMs);
  siginfo_t exited{};
  while (waitid(P_PID, static_cast<id_t>(pid_), &exited, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         exited.si_pid == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(stopPollInterval);
  }
  // Sent even when the leader exited in time: the loop above watches the leader alone, and
  // programs it started may still run in the group.
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

EnvironmentChanges::~EnvironmentChanges() {
  // Newest first, so that a variable changed twice gets its first value back: for unset, then "1",
  // then "2", the saved values are absent and "1", and absent is applied last.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) {
      setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
}

void EnvironmentChanges::change(const std::string& name, const std::optional<std::string>& value) {
  // The old value is copied before setenv or unsetenv, which may invalidate the pointer from
  // getenv.
  const char* earlier = std::getenv(name.c_str());
  saved_.emplace_back(name, earlier ? std::optional<std::string>(earlier) : std::nullopt);
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

bool isExecutableOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) {
    return false;
  }
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    // For "/a:/b" the first round tries /a/name and leaves "/b"; there find gives npos, substr
    // takes all of it, and the loop ends.
    std::string candidate(rest.substr(0, colon));
    candidate.append("/").append(name);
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

bool startSessionBus(ServiceProcess& bus, const std::string& address, const std::string& logPath,
                     int timeoutMs, std::string& whyNot) {
  // --nofork keeps the daemon in the process that `bus` tracks and stops. The address it prints
  // serves only as the sign that it listens and is not compared with `address`.
  const auto reported = bus.startReporting(
      {{"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address,
        "--print-address=" + std::to_string(ServiceProcess::reportDescriptor)}},
      logPath, timeoutMs);
  if (!reported || reported->empty()) {
    whyNot = "dbus-daemon did not start: " + readFile(logPath);
    return false;
  }
  return true;
}

void enableAccessibility(EnvironmentChanges& environment) {
  environment.change("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  environment.change("NO_AT_BRIDGE", "0");
  // Anything that would steer a client to another desktop's accessibility bus.
  environment.change("GTK_A11Y", std::nullopt);
  environment.change("AT_SPI_BUS_ADDRESS", std::nullopt);
  environment.change("AT_SPI_DISPLAY", std::nullopt);
}

std::unique_ptr<QProcess> launchInOwnGroup(const QString& program, const QStringList& arguments) {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  // Runs in the child between fork and exec, where only async-signal-safe calls are allowed. The
  // death signal is tied to the thread that calls start(), which therefore has to outlive the
  // program.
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
