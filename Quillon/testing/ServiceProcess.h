#pragma once
// The pieces the private test desktops and buses are made of: a service started in a process
// group of its own (a display server, a compositor, a bus daemon, avahi-daemon), the environment
// changes that point this process at them, and the programs a test starts on them.

#include <QProcess>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace quillon::harness {

// A started service: its process id is also its process group, which holds whatever it starts
// in turn. The service is told to stop when this process dies, so that a test killed at its
// time-out leaves nothing behind.
class ServiceProcess {
public:
  // The descriptor on which a service reports where it listens.
  static constexpr int reportDescriptor = 3;
  // How long a stopped service may take to exit before it is killed.
  static constexpr int stopTimeoutMs = 2'000;

  struct Command {
    // argv, argv[0] searched on PATH.
    std::vector<std::string> arguments;
    // "NAME=value" entries; absent: this process's environment.
    std::optional<std::vector<std::string>> environment;
    // The user and group to run as; absent: this process's.
    std::optional<std::pair<uid_t, gid_t>> user;
  };

  ServiceProcess() = default;
  ~ServiceProcess() { stop(); }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // Starts the command with stdin and stdout on /dev/null and stderr appended to `logPath`,
  // and reads the first line it writes on reportDescriptor within the timeout; absent when it
  // could not start or said nothing in time.
  std::optional<std::string> startReporting(const Command& command, const std::string& logPath,
                                            int timeoutMs);
  // Starts the command as startReporting does, without waiting for a report.
  bool start(const Command& command, const std::string& logPath);
  // Starts the command as start() does and waits until what it writes to the log from now on
  // shows `readyText`; the reason when it does not within the timeout (it is stopped then).
  std::optional<std::string> startUntilLogged(const Command& command, const std::string& logPath,
                                              std::string_view readyText, int timeoutMs);
  // Stops the whole group: SIGTERM, then SIGKILL after stopTimeoutMs.
  void stop();

  bool running() const { return pid_ > 0; }
  // The service's process (and group) id; -1 when none runs.
  pid_t pid() const { return pid_; }

private:
  pid_t pid_ = -1;
};

// Changes to this process's environment, put back as they were when destroyed.
class EnvironmentChanges {
public:
  EnvironmentChanges() = default;
  ~EnvironmentChanges();
  EnvironmentChanges(const EnvironmentChanges&) = delete;
  EnvironmentChanges& operator=(const EnvironmentChanges&) = delete;

  // Sets the variable, or removes it when the value is absent.
  void change(const std::string& name, const std::optional<std::string>& value);

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool isExecutableOnPath(const std::string& name);
// The file's contents; empty when it cannot be read.
std::string readFile(const std::string& path);

// Starts a session bus daemon listening at the address; false, with its log in `whyNot`, when
// it does not come up.
bool startSessionBus(ServiceProcess& bus, const std::string& address, const std::string& logPath,
                     int timeoutMs, std::string& whyNot);
// Points the toolkits started later at the accessibility bus that the session bus activates:
// they expose their widgets on it even without a screen reader.
void enableAccessibility(EnvironmentChanges& environment);

// Starts a program with this process's environment in a process group of its own; the caller
// owns it, and destroying the QProcess (or the end of this process) kills it.
std::unique_ptr<QProcess> launchInOwnGroup(const QString& program, const QStringList& arguments);

} // namespace quillon::harness
