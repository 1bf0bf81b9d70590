#include "Quillon/platform/linux/KeyFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <utility>

#include "TesselCore/base/AtomicFile.h"

namespace quillon {

KeyFolderLock::KeyFolderLock(Outcome outcome, tessel::FileDescriptor folder, int error)
    : outcome_(outcome), folder_(std::move(folder)), error_(error) {}

KeyFolderLock KeyFolderLock::take(const std::filesystem::path& folder) {
  if (!tessel::createDirectories(folder)) {
    return {Outcome::failed, {}, errno};
  }
  tessel::FileDescriptor descriptor = tessel::FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY);
  if (!descriptor) {
    return {Outcome::failed, {}, errno};
  }
  if (tessel::retryingInterrupted([&] { return ::flock(descriptor.get(), LOCK_EX | LOCK_NB); }) !=
      0) {
    const int error = errno;
    return {error == EWOULDBLOCK ? Outcome::heldElsewhere : Outcome::failed, {}, error};
  }
  return {Outcome::held, std::move(descriptor), 0};
}

} // namespace quillon
