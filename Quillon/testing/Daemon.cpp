/*
 * Runs a helper program for a test and decides that it is ready by searching its output for a
 * given text. start() returns nothing on success; otherwise it stops the program and returns the
 * reason. stop() does nothing when no process is running, so the destructor can call it after a
 * failed start or an earlier stop.
 */
#include "Quillon/testing/Daemon.h"

#include <QDeadlineTimer>
#include <QFile>

#include <sys/prctl.h>

#include <csignal>

namespace quillon::harness {

std::optional<std::string> Daemon::start(const QString& program, const QStringList& arguments,
                                         const QByteArray& readyText) {
  output_.clear();
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // This runs in the child before the program is executed, and asks the kernel to kill it when its
  // parent dies.
  process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  process_.start(program, arguments);
  const QDeadlineTimer deadline(startTimeoutMs);
  for (;;) {
    // Output accumulates, so a ready text split across two reads is still found.
    output_ += process_.readAll();
    if (output_.contains(readyText)) {
      return std::nullopt;
    }
    if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) {
      break;
    }
    process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
  }
  // The reason is composed before stop(), since ending the process can change process_.error().
  const std::string failure =
      program.toStdString() + " did not come up: " +
      (process_.error() == QProcess::FailedToStart ? process_.errorString().toStdString()
                                                   : output_.trimmed().toStdString());
  stop();
  return failure;
}

void Daemon::stop() {
  if (process_.state() == QProcess::NotRunning) {
    return;
  }
  process_.terminate();
  if (!process_.waitForFinished(stopTimeoutMs)) {
    // A program still running after stopTimeoutMs is killed, then waited for again so that it is
    // reaped.
    process_.kill();
    process_.waitForFinished(stopTimeoutMs);
  }
}

std::optional<std::string> startSessionBus(Daemon& daemon, const QString& socketPath) {
  QFile::remove(socketPath); // left by an earlier daemon
  return daemon.start(
      QStringLiteral("dbus-daemon"),
      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
       QStringLiteral("--address=unix:path=") + socketPath, QStringLiteral("--print-address")},
      "guid=");
}

} // namespace quillon::harness
