#pragma once
// One app per home: the app that holds the lock on the relay key's folder is the only one that
// reads, makes or serves the key in it. Taken before the key is read or made, and held until the
// process ends, it keeps a second app started at the same moment (a login item and a start by
// hand) from making a key of its own that the file then does not hold. The lock is on the folder
// itself (flock), so nothing is left beside the key, and it goes with the process however that
// ends.

#include <filesystem>

#include "TesselCore/base/FileDescriptor.h"

namespace quillon {

class KeyFolderLock final {
public:
  enum class Outcome {
    // This process holds the folder.
    held,
    // Another process holds it: another app runs for this home.
    heldElsewhere,
    // The folder could not be made, opened or locked (a file system without locks): nothing is
    // known about other apps.
    failed,
  };

  // Makes the folder (0700, as the key's) when it is missing, and locks it for this process
  // without waiting.
  static KeyFolderLock take(const std::filesystem::path& folder);

  Outcome outcome() const { return outcome_; }
  // What the system said when the outcome is `failed`.
  int error() const { return error_; }

private:
  KeyFolderLock(Outcome outcome, tessel::FileDescriptor folder, int error);

  Outcome outcome_;
  tessel::FileDescriptor folder_;
  int error_;
};

} // namespace quillon
