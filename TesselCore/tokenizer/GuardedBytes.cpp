#include "TesselCore/tokenizer/GuardedBytes.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

namespace tessel {
namespace {

// One guarded read on this thread's stack; reads nest through `outer`.
struct GuardFrame {
  sigjmp_buf jump{};
  const char* begin = nullptr; // the whole mapping, in pages
  const char* end = nullptr;
  GuardFrame* outer = nullptr;
};

thread_local GuardFrame* innermostFrame = nullptr;
// The signal mask of the thread when a guarded read faulted, which the handler's jump leaves
// behind (static storage, so that it keeps its value across the jump).
thread_local sigset_t maskAtFault;
struct sigaction previousAction {};

std::size_t pageSize() {
  static const std::size_t size = [] {
    const long reported = sysconf(_SC_PAGESIZE);
    return reported > 0 ? static_cast<std::size_t>(reported) : std::size_t{4096};
  }();
  return size;
}

// Hands a fault that is not ours to whoever handled SIGBUS before.
void passOn(int signal, siginfo_t* info, void* context) {
  if ((previousAction.sa_flags & SA_SIGINFO) != 0) {
    if (previousAction.sa_sigaction != nullptr) {
      previousAction.sa_sigaction(signal, info, context);
    }
    return;
  }
  if (previousAction.sa_handler == SIG_IGN && info->si_code <= 0) {
    return; // sent, not a fault: ignored as before
  }
  if (previousAction.sa_handler == SIG_DFL || previousAction.sa_handler == SIG_IGN) {
    // The default action: a fault repeats when the handler returns, a sent signal is raised
    // again and delivered once the handler has returned.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGBUS, &fallback, nullptr);
    if (info->si_code <= 0) {
      raise(SIGBUS);
    }
    return;
  }
  previousAction.sa_handler(signal);
}

void onBusError(int signal, siginfo_t* info, void* context) {
  GuardFrame* const frame = innermostFrame;
  const auto* const address = static_cast<const char*>(info->si_addr);
  if (frame != nullptr && info->si_code > 0 && address >= frame->begin && address < frame->end) {
    // The mask to restore is the one the kernel would put back on return from the handler.
    maskAtFault = static_cast<const ucontext_t*>(context)->uc_sigmask;
    siglongjmp(frame->jump, 1);
  }
  passOn(signal, info, context);
}

bool installHandler() {
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  return sigaction(SIGBUS, &action, &previousAction) == 0;
}

} // namespace

std::shared_ptr<const GuardedBytes> GuardedBytes::map(const std::filesystem::path& path) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    return nullptr;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
      static_cast<std::uintmax_t>(status.st_size) > std::numeric_limits<std::size_t>::max()) {
    close(descriptor);
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  void* const mapping = mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
  close(descriptor);
  if (mapping == MAP_FAILED) {
    return nullptr;
  }
  return std::shared_ptr<const GuardedBytes>(
      new GuardedBytes(static_cast<const char*>(mapping), size));
}

GuardedBytes::GuardedBytes(std::string text) : owned_(std::move(text)) {
  begin_ = owned_.data();
  size_ = owned_.size();
}

GuardedBytes::GuardedBytes(const char* mapping, std::size_t size)
    : begin_(mapping), size_(size), mapped_(true) {}

GuardedBytes::~GuardedBytes() {
  if (mapped_) {
    munmap(const_cast<char*>(begin_), size_);
  }
}

bool GuardedBytes::guarded(void (*body)(void*), void* context) const {
  if (dead()) {
    return false;
  }
  if (!mapped_) {
    body(context);
    return true;
  }
  static const bool handlerInstalled = installHandler();
  (void)handlerInstalled;

  GuardFrame frame;
  frame.begin = begin_;
  frame.end = begin_ + (size_ + pageSize() - 1) / pageSize() * pageSize();
  frame.outer = innermostFrame;
  // Saving the signal mask here would take a system call on every read. A fault jumps out of the
  // handler with SIGBUS still blocked, so the mask of the faulting moment is put back on that
  // path alone; a later fault then reaches the handler again.
  if (sigsetjmp(frame.jump, 0) != 0) {
    pthread_sigmask(SIG_SETMASK, &maskAtFault, nullptr);
    innermostFrame = frame.outer;
    dead_.store(true, std::memory_order_relaxed);
    return false;
  }
  innermostFrame = &frame;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  body(context);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  innermostFrame = frame.outer;
  return true;
}

} // namespace tessel
