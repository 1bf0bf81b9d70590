#include "TesselCore/base/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "TesselCore/base/FileDescriptor.h"

namespace tessel {
namespace {

constexpr mode_t ownerOnlyFile = 0600;
constexpr mode_t ownerOnlyDirectory = 0700;
// A temporary file's name: a fixed short prefix rather than one derived from the name, which may
// already be near the file system's length limit, and mkostemp's six characters.
constexpr std::string_view temporaryPrefix = ".tmp-";
constexpr std::string_view temporaryPattern = "XXXXXX";

bool isTemporaryName(std::string_view name) {
  return name.size() == temporaryPrefix.size() + temporaryPattern.size() &&
         name.starts_with(temporaryPrefix);
}

bool isDirectory(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes the rename itself durable. Best effort: some file systems refuse fsync on a directory,
// and by now the new file is in place, so a failure here cannot be reported as "nothing changed".
void syncDirectory(const std::filesystem::path& directory) {
  const FileDescriptor descriptor = FileDescriptor::open(directory, O_RDONLY | O_DIRECTORY);
  if (descriptor) {
    ::fsync(descriptor.get());
  }
}

// Replaces directory/name with the contents. The temporary file lives in the same directory so
// that the rename stays on one file system and is atomic; readers see the old file or the new
// one, never a partial write.
bool replaceFile(const std::filesystem::path& directory, const std::filesystem::path& target,
                 std::string_view contents) {
  if (!createDirectories(directory)) {
    return false;
  }
  std::string temporary =
      (directory / (std::string(temporaryPrefix) + std::string(temporaryPattern))).string();
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file) {
    return false;
  }
  // mkostemp creates the file 0600 already; fchmod states it rather than relying on the umask.
  bool written = ::fchmod(file.get(), ownerOnlyFile) == 0 && writeAll(file.get(), contents) &&
                 ::fsync(file.get()) == 0;
  // close reports deferred write errors on some file systems.
  written = file.close() && written;
  if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncDirectory(directory);
  return true;
}

} // namespace

bool isSafeFileName(std::string_view name) {
  return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool writeFileAtomically(const std::filesystem::path& directory, std::string_view name,
                         std::string_view contents) {
  if (!isSafeFileName(name)) {
    return false;
  }
  return replaceFile(directory, directory / name, contents);
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  const std::string name = path.filename().string();
  if (!isSafeFileName(name)) {
    return false;
  }
  const auto directory = path.parent_path();
  return replaceFile(directory.empty() ? std::filesystem::path(".") : directory, path, contents);
}

int removeLeftoverTemporaries(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  int removed = 0;
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::directory_entry& entry = *entries;
    std::error_code entryError;
    // Not followed: a link of that name is not one of these files.
    if (isTemporaryName(entry.path().filename().string()) &&
        entry.symlink_status(entryError).type() == std::filesystem::file_type::regular &&
        ::unlink(entry.path().c_str()) == 0) {
      ++removed;
    }
  }
  return removed;
}

bool createDirectories(const std::filesystem::path& directory) {
  if (directory.empty()) {
    return true; // the current directory
  }
  struct stat status {};
  if (::stat(directory.c_str(), &status) == 0) {
    return S_ISDIR(status.st_mode);
  }
  if (errno != ENOENT) {
    return false;
  }
  const auto parent = directory.parent_path();
  if (parent != directory && !createDirectories(parent)) {
    return false;
  }
  if (::mkdir(directory.c_str(), ownerOnlyDirectory) != 0) {
    // Another process may have created it in the meantime.
    return errno == EEXIST && isDirectory(directory);
  }
  // The umask may have taken owner bits from the mode given to mkdir.
  ::chmod(directory.c_str(), ownerOnlyDirectory);
  return true;
}

} // namespace tessel
