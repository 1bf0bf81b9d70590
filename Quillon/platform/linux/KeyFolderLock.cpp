#include "Quillon/platform/linux/KeyFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "TesselCore/base/AtomicFile.h"

namespace quillon {
namespace {

// The permission bits of a mode.
constexpr mode_t permissionBits = 07777;

// The nearest folder above `folder` that exists, when it is this user's (a home, or a folder in
// it): a folder that others use too (/, /tmp) would make the apps of other homes wait for this
// one. Empty when there is none.
std::filesystem::path nearestOwnFolderAbove(const std::filesystem::path& folder) {
  for (std::filesystem::path above = folder.parent_path(); !above.empty();
       above = above.parent_path()) {
    struct stat status {};
    if (::stat(above.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      return status.st_uid == ::geteuid() ? above : std::filesystem::path();
    }
    if (above == above.parent_path()) {
      break;
    }
  }
  return {};
}

// Makes the folder 0700 when it is this user's and others may use it; the reason when it is not
// 0700 afterwards, else 0.
int restrictToOwner(int folder) {
  struct stat status {};
  if (::fstat(folder, &status) != 0) {
    return errno;
  }
  if ((status.st_mode & permissionBits) == KeyFolderLock::folderMode) {
    return 0;
  }
  if (status.st_uid != ::geteuid()) {
    return EPERM;
  }
  return ::fchmod(folder, KeyFolderLock::folderMode) == 0 ? 0 : errno;
}

} // namespace

KeyFolderLock::KeyFolderLock(Outcome outcome, tessel::FileDescriptor folder, int error,
                             std::filesystem::path locked, int modeError)
    : outcome_(outcome), folder_(std::move(folder)), error_(error), locked_(std::move(locked)),
      modeError_(modeError) {}

KeyFolderLock KeyFolderLock::take(const std::filesystem::path& folder) {
  const bool made = tessel::createDirectories(folder);
  const int makeError = made ? 0 : errno;
  const std::filesystem::path locked = made ? folder : nearestOwnFolderAbove(folder);
  if (locked.empty()) {
    return {Outcome::failed, {}, makeError};
  }
  tessel::FileDescriptor descriptor = tessel::FileDescriptor::open(locked, O_RDONLY | O_DIRECTORY);
  if (!descriptor) {
    return {Outcome::failed, {}, errno};
  }
  if (tessel::retryingInterrupted([&] { return ::flock(descriptor.get(), LOCK_EX | LOCK_NB); }) !=
      0) {
    const int error = errno;
    return {error == EWOULDBLOCK ? Outcome::heldElsewhere : Outcome::failed, {}, error};
  }
  const int modeError = made ? restrictToOwner(descriptor.get()) : 0;
  return {Outcome::held, std::move(descriptor), makeError, locked, modeError};
}

} // namespace quillon
