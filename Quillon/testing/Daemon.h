#pragma once
// A service program that a test starts and stops itself (a bus daemon, avahi-daemon), and a
// private session bus made of one.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace quillon::harness {

// A daemon that the test started, stopped by its own process id when this goes. It also dies
// with the test process, should that crash.
class Daemon {
public:
  // How long a daemon may take to say it is ready, and to exit once told to.
  static constexpr int startTimeoutMs = 30'000;
  static constexpr int stopTimeoutMs = 5'000;

  Daemon() = default;
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;
  ~Daemon() { stop(); }

  // Starts the program and waits until its output shows `readyText`; the reason when it does
  // not.
  std::optional<std::string> start(const QString& program, const QStringList& arguments,
                                   const QByteArray& readyText);
  void stop();

private:
  QProcess process_;
  QByteArray output_;
};

// Starts a session bus daemon (the distribution's session policy) that listens on the socket
// path; the reason when it does not come up. Its address is "unix:path=" and the path.
std::optional<std::string> startSessionBus(Daemon& daemon, const QString& socketPath);

} // namespace quillon::harness
