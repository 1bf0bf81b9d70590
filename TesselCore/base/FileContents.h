#pragma once
// Reading a whole file, with one rule for every file the library reads:
// - missing: nothing at all is at the path. A symbolic link whose target is gone is something
//   (someone's link, not to be replaced silently), so it is unreadable, not missing;
// - unreadable: something is at the path that cannot be opened or read, or that is not a regular
//   file (a directory, a FIFO, a device);
// - read: the bytes.

#include <filesystem>
#include <optional>
#include <string>

#include "TesselCore/base/FileDescriptor.h"

namespace tessel {

struct FileContents {
  enum class Status { missing, unreadable, read };

  Status status = Status::missing;
  std::string bytes; // the file's bytes when read; empty otherwise
  // When read, the descriptor they were read through, still open: the caller may stat the very
  // file it read, or keep it open.
  FileDescriptor descriptor;

  // The bytes when read; absent when the file is missing or unreadable.
  std::optional<std::string> bytesIfRead() && {
    return status == Status::read ? std::optional(std::move(bytes)) : std::nullopt;
  }
};

// The regular file at the path: all of it, or its first `limit` bytes. Opening never waits on a
// FIFO put in the file's place.
FileContents readFile(const std::filesystem::path& path, std::size_t limit = noReadLimit);

} // namespace tessel
