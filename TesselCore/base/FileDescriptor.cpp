/*
 * Owns a descriptor and moves bytes through it. Ownership rests on one field, where a negative
 * number means nothing is held: moving and closing both swap in -1, so no number is closed twice.
 * The read and write loops take plain numbers and own nothing, while lockExclusively returns an
 * owner, which ties the lock to its lifetime.
 */
#include "TesselCore/base/FileDescriptor.h"

#include <sys/file.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace tessel {
namespace {

// Bytes asked of one read.
constexpr std::size_t readChunk = 16384;

} // namespace

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this check a self-move would close the very descriptor it should keep.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  close();
}

FileDescriptor FileDescriptor::open(const std::filesystem::path& path, int flags, mode_t mode) {
  return FileDescriptor(
      retryingInterrupted([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); }));
}

bool FileDescriptor::close() {
  if (fd_ < 0) {
    return true;
  }
  // Not retried on EINTR: Linux has closed the descriptor already, and another thread may have
  // been given the same number since.
  return ::close(std::exchange(fd_, -1)) == 0;
}

std::optional<std::string> readAll(int fd, std::size_t limit) {
  std::string contents;
  char buffer[readChunk];
  while (contents.size() < limit) {
    // With a limit of 20,000 and a full first read, the second asks for 3,616 bytes.
    const std::size_t wanted = std::min(sizeof buffer, limit - contents.size());
    const ssize_t count = retryingInterrupted([&] { return ::read(fd, buffer, wanted); });
    if (count < 0) {
      return std::nullopt;
    }
    if (count == 0) {
      break;
    }
    contents.append(buffer, static_cast<std::size_t>(count));
  }
  return contents;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written =
        retryingInterrupted([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (written < 0) {
      return false;
    }
    // A write may take only part of the bytes; the next round sends the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

FileDescriptor lockExclusively(const std::filesystem::path& lockFile) {
  auto descriptor = FileDescriptor::open(lockFile, O_RDWR | O_CREAT, 0600);
  if (descriptor &&
      retryingInterrupted([fd = descriptor.get()] { return ::flock(fd, LOCK_EX); }) != 0) {
    // The opened file is closed on the way out, when descriptor is destroyed.
    return FileDescriptor();
  }
  return descriptor;
}

} // namespace tessel
