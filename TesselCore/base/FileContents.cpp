#include "TesselCore/base/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace tessel {
namespace {

bool nothingAt(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

} // namespace

FileContents readFile(const std::filesystem::path& path, std::size_t limit) {
  using Status = FileContents::Status;
  // O_NONBLOCK keeps a FIFO from blocking the open; it changes nothing for a regular file.
  FileDescriptor descriptor = FileDescriptor::open(path, O_RDONLY | O_NONBLOCK);
  if (!descriptor) {
    return {errno == ENOENT && nothingAt(path) ? Status::missing : Status::unreadable};
  }
  struct stat status {};
  if (::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return {Status::unreadable};
  }
  auto bytes = readAll(descriptor.get(), limit);
  if (!bytes) {
    return {Status::unreadable};
  }
  return {Status::read, std::move(*bytes), std::move(descriptor)};
}

} // namespace tessel
