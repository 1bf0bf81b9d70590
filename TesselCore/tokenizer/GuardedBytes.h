#pragma once
// Read-only bytes that may be a file mapped into memory, read under a guard against SIGBUS.
//
// A mapped file that is truncated or rewritten in place raises SIGBUS on the next access to a
// page it no longer has. Every read of mapped bytes therefore runs inside `read`: a fault there
// ends the read early, and the bytes count as dead from then on (every later read fails at
// once). The guard is one process-wide SIGBUS handler, installed on first use, which passes
// faults outside a guarded read on to the handler that was there before.
//
// A read body may only compare bytes and copy them into storage allocated before the read: a
// fault leaves it without running destructors, so it must not allocate, lock or call ICU.
//
// AddressSanitizer lets the guard's handler replace its own, which then receives the faults
// outside a guarded read and reports them; with ASAN_OPTIONS=handle_sigbus=0 they end the
// process by the signal, as without the sanitizer.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tessel {

class GuardedBytes {
public:
  // Maps the file read-only; null when it cannot be opened, is not a regular file, is empty
  // or cannot be mapped.
  static std::shared_ptr<const GuardedBytes> map(const std::filesystem::path& path);

  // Bytes of its own, which never fault.
  explicit GuardedBytes(std::string text);
  ~GuardedBytes();
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  // The bytes; touch them only inside `read`.
  std::string_view view() const { return {begin_, size_}; }

  // True once a read has faulted.
  bool dead() const { return dead_.load(std::memory_order_relaxed); }

  // Runs `body()` under the guard. False when the bytes are dead or `body` faulted.
  template <typename Body> bool read(Body&& body) const {
    auto trampoline = [](void* context) { (*static_cast<Body*>(context))(); };
    return guarded(trampoline, &body);
  }

private:
  GuardedBytes(const char* mapping, std::size_t size);
  bool guarded(void (*body)(void*), void* context) const;

  std::string owned_;
  const char* begin_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  mutable std::atomic<bool> dead_{false};
};

} // namespace tessel
