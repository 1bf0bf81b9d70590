#pragma once
// Atomic, owner-only file writes into a directory, for names that may come from data.

#include <filesystem>
#include <optional>
#include <string_view>

#include "TesselCore/base/Bytes.h"

namespace tessel {

// True when the name can name a file inside a directory: not empty, not ".", and without
// "/", ".." or NUL.
bool isSafeFileName(std::string_view name);

// Writes the bytes to directory/name through a temporary file, fsync and rename, with mode
// 0600; creates the directory (mode 0700) when missing. False for an unsafe name or a failure,
// in which case any earlier file of that name is left as it was.
bool writeFileAtomically(const std::filesystem::path& directory, std::string_view name,
                         std::string_view contents);

// Same, for a full path whose last component is checked like a name.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Removes the temporary files that writes into the directory left behind when the process ended
// halfway through one; returns how many went. Only for a caller that knows no write into the
// directory is under way (one that holds the directory for its process alone).
int removeLeftoverTemporaries(const std::filesystem::path& directory);

// Creates the directory and any missing parent with mode 0700, leaving existing ones as they
// are; true when the directory exists afterwards.
bool createDirectories(const std::filesystem::path& directory);

} // namespace tessel
