#include "Quillon/platform/linux/StopSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "Quillon/platform/linux/PlatformLog.h"
#include "TesselCore/base/FileDescriptor.h"

namespace quillon {
namespace {

constexpr std::size_t handledCount = StopSignals::handled.size();

// The write end of the live instance's socket pair, for the handler; -1 when there is none.
std::atomic<int> handlerEnd{-1};
// The handler must stay async-signal-safe: a load that could take a lock is not.
static_assert(std::atomic<int>::is_always_lock_free);

// Async-signal-safe: a write of one byte, leaving errno as the interrupted code had it. A full
// socket loses the byte, but then a signal of that kind is already waiting to be read.
void onSignal(int signal) {
  const int savedErrno = errno;
  const auto number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(handlerEnd.load(), &number, 1);
  errno = savedErrno;
}

// The signals that holdBack blocked, for the instance to let through.
sigset_t heldBack;
bool anyHeldBack = false;

// True when the process started with `signal` ignored: whoever started it asked for that.
bool ignoredAtStart(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Lets the signals that holdBack blocked through: a signal that came meanwhile is handled now.
void releaseHeldBack() {
  if (anyHeldBack) {
    ::pthread_sigmask(SIG_UNBLOCK, &heldBack, nullptr);
    anyHeldBack = false;
  }
}

} // namespace

struct StopSignals::State {
  tessel::FileDescriptor readEnd;
  tessel::FileDescriptor writeEnd;
  std::unique_ptr<QSocketNotifier> notifier;
  std::array<struct sigaction, handledCount> earlier{};
  std::array<bool, handledCount> replaced{};
  bool installed = false;
  std::function<void(int)> onStop;
  // The thread that hands signals to the early stop, and the pipe that tells it to end.
  std::thread earlyStops;
  tessel::FileDescriptor earlyStopsEndRead;
  tessel::FileDescriptor earlyStopsEndWrite;

  // Hands each waiting signal to onStop.
  void deliver() const {
    unsigned char number = 0;
    while (tessel::retryingInterrupted([&] { return ::read(readEnd.get(), &number, 1); }) == 1) {
      qCInfo(platformLog, "Asked to stop by SIG%s", sigabbrev_np(number));
      if (onStop) {
        onStop(number);
      }
    }
  }

  // The early-stop thread: waits for a signal or for its end, whichever comes first; a signal
  // that comes with the end stays in the socket for deliver.
  void awaitEarlyStop(const std::function<void(int)>& onEarlyStop) const {
    std::array<pollfd, 2> waiting = {pollfd{readEnd.get(), POLLIN, 0},
                                     pollfd{earlyStopsEndRead.get(), POLLIN, 0}};
    for (;;) {
      if (::poll(waiting.data(), waiting.size(), -1) < 0) {
        if (errno == EINTR) {
          continue;
        }
        return;
      }
      if (waiting[1].revents != 0) {
        return;
      }
      unsigned char number = 0;
      if (tessel::retryingInterrupted([&] { return ::read(readEnd.get(), &number, 1); }) == 1) {
        qCInfo(platformLog, "Asked to stop by SIG%s while starting", sigabbrev_np(number));
        onEarlyStop(number);
        return;
      }
    }
  }

  // Ends the early-stop thread, if any, and waits for it.
  void endEarlyStops() {
    if (!earlyStops.joinable()) {
      return;
    }
    const unsigned char end = 0;
    [[maybe_unused]] const ssize_t written = ::write(earlyStopsEndWrite.get(), &end, 1);
    earlyStops.join();
  }

  void restore() {
    for (std::size_t index = 0; index < handledCount; ++index) {
      if (replaced[index]) {
        ::sigaction(StopSignals::handled[index], &earlier[index], nullptr);
        replaced[index] = false;
      }
    }
  }
};

void StopSignals::holdBack() {
  sigset_t blocked;
  if (::pthread_sigmask(SIG_SETMASK, nullptr, &blocked) != 0) {
    return;
  }
  sigset_t toBlock;
  sigemptyset(&toBlock);
  for (const int signal : handled) {
    if (sigismember(&blocked, signal) == 0) {
      sigaddset(&toBlock, signal);
    }
  }
  if (::pthread_sigmask(SIG_BLOCK, &toBlock, nullptr) == 0) {
    heldBack = toBlock;
    anyHeldBack = true;
  }
}

StopSignals::StopSignals() : state_(std::make_unique<State>()) {
  State& state = *state_;
  int ends[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
    qCWarning(platformLog, "No socket pair for the stop signals (%s): they end the app at once",
              std::strerror(errno));
    releaseHeldBack();
    return;
  }
  state.readEnd = tessel::FileDescriptor(ends[0]);
  state.writeEnd = tessel::FileDescriptor(ends[1]);
  handlerEnd.store(state.writeEnd.get());

  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (std::size_t index = 0; index < handledCount; ++index) {
    const int signal = handled[index];
    if (ignoredAtStart(signal)) {
      qCInfo(platformLog, "SIG%s was ignored when the app started: it stays ignored",
             sigabbrev_np(signal));
      continue;
    }
    if (::sigaction(signal, &action, &state.earlier[index]) != 0) {
      qCWarning(platformLog, "The stop signals could not be handled (%s): they end the app at once",
                std::strerror(errno));
      state.restore();
      releaseHeldBack();
      return;
    }
    state.replaced[index] = true;
  }
  state.installed = true;
  releaseHeldBack();
}

StopSignals::~StopSignals() {
  state_->endEarlyStops();
  // The handlers go before the socket they write into.
  state_->restore();
  state_->notifier.reset();
  handlerEnd.store(-1);
}

void StopSignals::endEarlyStopsWith(std::function<void(int signal)> onEarlyStop) {
  State& state = *state_;
  int ends[2] = {-1, -1};
  if (!state.installed || state.earlyStops.joinable() || ::pipe2(ends, O_CLOEXEC) != 0) {
    return;
  }
  state.earlyStopsEndRead = tessel::FileDescriptor(ends[0]);
  state.earlyStopsEndWrite = tessel::FileDescriptor(ends[1]);
  state.earlyStops = std::thread(
      [&state, onEarlyStop = std::move(onEarlyStop)] { state.awaitEarlyStop(onEarlyStop); });
}

void StopSignals::deliverTo(std::function<void(int signal)> onStop) {
  State& state = *state_;
  state.endEarlyStops();
  state.onStop = std::move(onStop);
  if (!state.installed || state.notifier != nullptr) {
    return;
  }
  // A signal that came earlier is already in the socket: the notifier sees it as soon as the
  // event loop runs.
  state.notifier = std::make_unique<QSocketNotifier>(state.readEnd.get(), QSocketNotifier::Read);
  QObject::connect(state.notifier.get(), &QSocketNotifier::activated,
                   [&state] { state.deliver(); });
}

bool StopSignals::isInstalled() const {
  return state_->installed;
}

} // namespace quillon
