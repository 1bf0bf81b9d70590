/*
 * Stores each message Qt logs and passes it on to the handler that was installed before. Qt takes
 * a plain function pointer, so the static capture() reaches the object through activeCapture,
 * which has to be set before the handler goes in and cleared only after it is replaced.
 */
#include "Quillon/testing/LogCapture.h"

#include <QString>

namespace quillon::harness {
namespace {

// The capture that Qt's handler feeds; messages may come from any thread.
LogCapture* activeCapture = nullptr;

} // namespace

LogCapture::LogCapture() {
  activeCapture = this;
  previous_ = qInstallMessageHandler(&LogCapture::capture);
}

LogCapture::~LogCapture() {
  qInstallMessageHandler(previous_);
  activeCapture = nullptr;
}

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::lines(std::string_view category) const {
  std::vector<std::string> texts;
  // Filters a copy that lines() took under the lock. Locking mutex_ here as well would deadlock,
  // as it is not recursive.
  for (const Line& line : lines()) {
    if (line.category == category) {
      texts.push_back(line.text);
    }
  }
  return texts;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void LogCapture::capture(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  LogCapture& self = *activeCapture;
  {
    // The block ends the lock before the previous handler is called, so the mutex is not held
    // while that handler runs.
    std::lock_guard lock(self.mutex_);
    self.lines_.push_back(
        {context.category != nullptr ? context.category : "", message.toStdString()});
  }
  if (self.previous_ != nullptr) {
    self.previous_(type, context, message);
  }
}

} // namespace quillon::harness
