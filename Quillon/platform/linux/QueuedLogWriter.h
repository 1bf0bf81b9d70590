#pragma once
// The log's way to standard error without ever holding up the app. A pipe that nobody reads
// (a launcher that never drains it, a terminal that is paused) fills after some 64 KiB, and a
// write into it then waits until someone reads: phones would go unanswered and stop signals
// unheard. Lines go into a queue that a thread of its own writes out; the queue holds a bounded
// amount, and a line that finds it full is dropped. Once writing goes on again, a line says how
// many were dropped, in the place where they were lost.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

class QueuedLogWriter final {
public:
  // How much the queue holds by default, in bytes.
  static constexpr std::size_t defaultCapacity = std::size_t{1} << 20;

  // Writes into `descriptor`, which the caller keeps open for the writer's life, and, since the
  // writing thread may be held up for good, for the life of the process.
  explicit QueuedLogWriter(int descriptor, std::size_t capacity = defaultCapacity);
  // Waits for nothing: a writing thread that is held up is left behind, with what it needs.
  ~QueuedLogWriter();
  QueuedLogWriter(const QueuedLogWriter&) = delete;
  QueuedLogWriter& operator=(const QueuedLogWriter&) = delete;

  // Queues the line (a newline is added); drops it when the queue is full. Never waits for the
  // descriptor; safe to call from any thread.
  void write(std::string_view line);

  // Waits until what was queued so far has been written, at most `timeout`; false when it was
  // not.
  bool flush(std::chrono::milliseconds timeout);

  // The line that stands for lines dropped.
  static std::string droppedNotice(std::size_t dropped);

private:
  struct Queue;
  std::shared_ptr<Queue> queue_;
};

// How the process ends on a fatal message, in place of Qt's abort: the line that says why in the
// app's own words, and the exit status.
struct FatalEnd {
  std::string line;
  int status = 1;
};

// Asked about each fatal message; an answer ends the process with its line and status, none lets
// Qt abort as it would.
using FatalHook = std::function<std::optional<FatalEnd>(std::string_view message)>;

// Sends every Qt log message, as Qt would format it, through a writer on standard error, from now
// on and for the rest of the process. Before the process ends on a fatal message, what was
// queued is written (waiting a second at most).
void installQueuedStandardErrorLog(FatalHook onFatal = {});

// Waits until the log installed by installQueuedStandardErrorLog has written what it was given,
// at most `timeout`; true without one.
bool flushQueuedStandardErrorLog(std::chrono::milliseconds timeout);

} // namespace quillon
