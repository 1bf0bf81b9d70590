#pragma once
// The app's log as a test sees it: every line Qt's logging is handed while a LogCapture lives,
// with its category, in order. The lines still go on to the handler that was in place, so that
// a failing test's output shows them. One LogCapture at a time.

#include <QtGlobal>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::harness {

class LogCapture {
public:
  struct Line {
    std::string category;
    std::string text;
  };

  LogCapture();
  // Puts the previous handler back.
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every line so far.
  std::vector<Line> lines() const;
  // The text of the lines of one category so far.
  std::vector<std::string> lines(std::string_view category) const;
  void clear();

private:
  static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message);

  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  QtMessageHandler previous_;
};

} // namespace quillon::harness
