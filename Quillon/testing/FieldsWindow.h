#pragma once
// The fields window (Quillon/testing/fields-window) as a child process of a test: commands in on
// its stdin, one answer line each out.

#include <QProcess>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "Quillon/testing/TlsClients.h"

namespace quillon::harness {

// The fields window as a child process: commands in, one answer line each out.
class FieldsWindow {
public:
  static constexpr int quitTimeoutMs = 5000;

  // Takes the window's process as a desktop session launched it.
  explicit FieldsWindow(std::unique_ptr<QProcess> process) : process_(std::move(process)) {
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput,
                     [this] { output_ += process_->readAllStandardOutput(); });
  }

  ~FieldsWindow() {
    if (process_->state() != QProcess::NotRunning) {
      quit();
    }
  }
  FieldsWindow(const FieldsWindow&) = delete;
  FieldsWindow& operator=(const FieldsWindow&) = delete;

  // Waits for "ready": shown, active, the line edit focused.
  bool waitUntilReady() { return nextLine().value_or("") == "ready"; }
  int processId() const { return static_cast<int>(process_->processId()); }

  // Sends one command and returns its answer (empty when none came).
  std::string command(const std::string& line) {
    process_->write(QByteArray::fromStdString(line + "\n"));
    return nextLine().value_or("");
  }

  // Asks the window to quit and waits until it has.
  bool quit() {
    process_->write("quit\n");
    return process_->waitForFinished(quitTimeoutMs);
  }

  // The fields' texts, carets and focus as the window itself sees them.
  nlohmann::json dump() { return nlohmann::json::parse(command("dump"), nullptr, false); }

private:
  std::optional<std::string> nextLine() {
    if (!fake::waitFor([this] { return output_.contains('\n'); })) {
      return std::nullopt;
    }
    const qsizetype end = output_.indexOf('\n');
    std::string line = output_.left(end).toStdString();
    output_.remove(0, end + 1);
    return line;
  }

  std::unique_ptr<QProcess> process_;
  QByteArray output_;
};

} // namespace quillon::harness
