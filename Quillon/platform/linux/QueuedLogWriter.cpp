#include "Quillon/platform/linux/QueuedLogWriter.h"

#include <QString>
#include <QtGlobal>

#include <pthread.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <utility>

#include "TesselCore/base/FileDescriptor.h"

namespace quillon {
namespace {

// How long a fatal message may wait for the queue ahead of it.
constexpr std::chrono::milliseconds fatalFlush{1000};

} // namespace

struct QueuedLogWriter::Queue {
  const int descriptor;
  const std::size_t capacity;
  std::mutex mutex;
  std::condition_variable changed;
  std::string pending;
  std::size_t dropped = 0;
  // Lines handed in and lines written (or given up on), for flush.
  std::size_t queued = 0;
  std::size_t done = 0;
  bool closed = false;

  Queue(int descriptorToWrite, std::size_t bytes)
      : descriptor(descriptorToWrite), capacity(bytes) {}

  // The writing thread: takes what is queued, with the count of lines dropped after it, and
  // writes both. A write that fails for good (a pipe whose reader has gone) ends the writing;
  // lines go on being counted as written.
  void run() {
    // A pipe without a reader raises SIGPIPE on the writing thread: blocked here, the write
    // fails with EPIPE instead of ending the process.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    bool writable = true;
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return !pending.empty() || dropped > 0 || closed; });
      if (pending.empty() && dropped == 0) {
        return;
      }
      std::string batch = std::exchange(pending, {});
      const std::size_t batchLines = queued - done;
      if (dropped > 0) {
        batch += droppedNotice(std::exchange(dropped, 0));
        batch += '\n';
      }
      lock.unlock();
      writable = writable && tessel::writeAll(descriptor, batch);
      lock.lock();
      done += batchLines;
      changed.notify_all();
    }
  }
};

QueuedLogWriter::QueuedLogWriter(int descriptor, std::size_t capacity)
    : queue_(std::make_shared<Queue>(descriptor, capacity)) {
  // The thread shares the queue: it may outlive the writer, held up in a write.
  std::thread([queue = queue_] { queue->run(); }).detach();
}

QueuedLogWriter::~QueuedLogWriter() {
  const std::lock_guard lock(queue_->mutex);
  queue_->closed = true;
  queue_->changed.notify_all();
}

void QueuedLogWriter::write(std::string_view line) {
  Queue& queue = *queue_;
  const std::lock_guard lock(queue.mutex);
  if (queue.pending.size() + line.size() + 1 > queue.capacity) {
    ++queue.dropped;
  } else {
    queue.pending.append(line).push_back('\n');
    ++queue.queued;
  }
  queue.changed.notify_all();
}

bool QueuedLogWriter::flush(std::chrono::milliseconds timeout) {
  Queue& queue = *queue_;
  std::unique_lock lock(queue.mutex);
  const std::size_t target = queue.queued;
  return queue.changed.wait_for(lock, timeout,
                                [&] { return queue.done >= target && queue.dropped == 0; });
}

std::string QueuedLogWriter::droppedNotice(std::size_t dropped) {
  return "quillon: " + std::to_string(dropped) +
         " log line(s) dropped here: standard error took no more for a while";
}

namespace {

// The writer of the installed log: made once and never destroyed, since messages may come
// during the process's exit and its thread may be held up in a write for good.
QueuedLogWriter* installedWriter = nullptr;
FatalHook* installedOnFatal = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QByteArray formatted = qFormatLogMessage(type, context, message).toLocal8Bit();
  const std::string_view line(formatted.constData(), static_cast<std::size_t>(formatted.size()));
  installedWriter->write(line);
  if (type != QtFatalMsg) {
    return;
  }
  std::optional<FatalEnd> end;
  if (installedOnFatal != nullptr && *installedOnFatal) {
    end = (*installedOnFatal)(line);
  }
  if (end) {
    installedWriter->write(end->line);
  }
  installedWriter->flush(fatalFlush);
  if (end) {
    // Not exit: the fatal message may come from inside a constructor, which the destructors of
    // exit would not find whole.
    ::_exit(end->status);
  }
}

} // namespace

void installQueuedStandardErrorLog(FatalHook onFatal) {
  // Deliberately never deleted: see installedWriter.
  if (installedWriter == nullptr) {
    installedWriter = new QueuedLogWriter(STDERR_FILENO); // NOLINT(cppcoreguidelines-owning-memory)
    installedOnFatal = new FatalHook();                   // NOLINT(cppcoreguidelines-owning-memory)
  }
  *installedOnFatal = std::move(onFatal);
  qInstallMessageHandler(handleMessage);
}

bool flushQueuedStandardErrorLog(std::chrono::milliseconds timeout) {
  return installedWriter == nullptr || installedWriter->flush(timeout);
}

} // namespace quillon
