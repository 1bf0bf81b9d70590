#pragma once
// An open file descriptor with one owner, and the reads and writes through it. One rule for every
// system call the library makes on files: a call that a signal interrupted (EINTR) is made again;
// any other failure is reported to the caller.

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tessel {

class FileDescriptor {
public:
  FileDescriptor() = default;
  // Takes ownership of `fd`; a negative value holds no descriptor.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  // Closes the descriptor, ignoring what close reports.
  ~FileDescriptor();

  // open(2) with close-on-exec added to the flags; holds no descriptor when it fails, with errno
  // saying why.
  static FileDescriptor open(const std::filesystem::path& path, int flags, mode_t mode = 0);

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Closes now; false when close reports an error, as some file systems do for a write they
  // deferred. The descriptor is gone either way and is never closed twice.
  bool close();

private:
  int fd_ = -1;
};

// Makes the call again for as long as it fails (returns -1) with EINTR; returns its last result.
template <class Call> auto retryingInterrupted(Call&& call) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) {
      return result;
    }
  }
}

inline constexpr std::size_t noReadLimit = std::numeric_limits<std::size_t>::max();

// The bytes from the descriptor's position to the end, or its first `limit` bytes; absent when a
// read fails.
std::optional<std::string> readAll(int fd, std::size_t limit = noReadLimit);

// Writes all of the bytes; false when a write fails.
bool writeAll(int fd, std::string_view bytes);

// Opens (creating it owner-only when missing) the lock file and waits for an exclusive flock on
// it; the lock lasts as long as the returned descriptor. Holds no descriptor when the file
// cannot be opened or locked. Lock files sit beside the data they guard, because data files are
// replaced by every atomic write.
FileDescriptor lockExclusively(const std::filesystem::path& lockFile);

} // namespace tessel
