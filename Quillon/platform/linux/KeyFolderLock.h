#pragma once
// One app per home: the app that holds the lock on the relay key's folder is the only one that
// reads, makes or serves the key in it. Taken before the key is read or made, and held until the
// process ends, it keeps a second app started at the same moment (a login item and a start by
// hand) from making a key of its own that the file then does not hold. The lock is on the folder
// itself (flock), so nothing is left beside the key, and it goes with the process however that
// ends. Where the folder cannot be made (a home that cannot be written, where the app serves a
// key held in memory), the nearest folder above it that exists, if it is this user's, is locked
// in its place, so that two apps of that home still find each other instead of serving two
// different keys.

#include <filesystem>

#include "TesselCore/base/FileDescriptor.h"

namespace quillon {

class KeyFolderLock final {
public:
  // The mode of the key's folder: the owner's alone, as the key's.
  static constexpr unsigned folderMode = 0700;

  enum class Outcome {
    // This process holds the folder.
    held,
    // Another process holds it: another app runs for this home.
    heldElsewhere,
    // Neither the folder nor a folder of this user's above it could be opened or locked (a file
    // system without locks, a home that does not exist): nothing is known about other apps.
    failed,
  };

  // Makes the folder (0700, as the key's) when it is missing, and locks it for this process
  // without waiting; an existing folder of this user's that others may read becomes 0700.
  static KeyFolderLock take(const std::filesystem::path& folder);

  Outcome outcome() const { return outcome_; }
  // What the system said when the outcome is `failed`, or why the folder could not be made
  // when another one stands in for it.
  int error() const { return error_; }
  // The folder locked: the key's, or the one that stands in for it; empty when none is.
  const std::filesystem::path& lockedFolder() const { return locked_; }
  // Why the key's folder that this process holds is not 0700 (EPERM: it is another user's); 0
  // when it is.
  int modeError() const { return modeError_; }

private:
  KeyFolderLock(Outcome outcome, tessel::FileDescriptor folder, int error,
                std::filesystem::path locked = {}, int modeError = 0);

  Outcome outcome_;
  tessel::FileDescriptor folder_;
  int error_;
  std::filesystem::path locked_;
  int modeError_;
};

} // namespace quillon
