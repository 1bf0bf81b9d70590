#include "TesselCore/words/book/WordStore.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/base/FileDescriptor.h"
#include "TesselCore/base/Rounding.h"

namespace tessel::WordStore {
namespace {

constexpr std::string_view lockSuffix = ".lock";
constexpr std::string_view backupInfix = ".unreadable-";
constexpr std::string_view backupExtension = ".json";

// Serialises the updates of this process; the file lock serialises processes.
std::mutex& processMutex() {
  static std::mutex mutex;
  return mutex;
}

// An exclusive flock on the lock file beside the book, held while the descriptor lives; holds
// nothing when the folder or the lock file cannot be made or locked.
FileDescriptor lockBeside(const std::filesystem::path& book) {
  if (!createDirectories(book.parent_path())) {
    return FileDescriptor();
  }
  auto lockPath = book;
  lockPath += std::string(lockSuffix);
  return lockExclusively(lockPath);
}

bool fileExists(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

// "<stem>.unreadable-<whole Unix seconds>.json", the fraction cut off toward zero.
std::string backupName(const std::filesystem::path& file, Moment now) {
  return file.stem().string() + std::string(backupInfix) +
         std::to_string(saturatedInt64(now.unixTime())) + std::string(backupExtension);
}

// The read, change and save of an update, with the locks held.
UpdateResult updateLocked(const std::filesystem::path& file,
                          const std::function<void(WordBook&)>& change, const Clock& clock) {
  UpdateResult result;
  WordBook loaded;
  if (fileExists(file)) {
    const auto bytes = readFile(file).bytesIfRead();
    if (!bytes) {
      result.outcome = Outcome::unreadableLeftAlone;
      return result;
    }
    if (auto decoded = decodeJson<WordBook>(*bytes)) {
      loaded = std::move(*decoded);
    } else {
      // The user's file is replaced only once its bytes are safe in the backup copy.
      const auto folder = file.parent_path();
      const auto name = backupName(file, clock ? clock() : Moment::now());
      if (!writeFileAtomically(folder, name, *bytes)) {
        result.outcome = Outcome::undecodableLeftAlone;
        return result;
      }
      result.backup = folder / name;
    }
  }

  result.book = loaded;
  if (change) {
    change(result.book);
  }
  if (result.book == loaded) {
    result.outcome = Outcome::unchanged;
  } else {
    result.outcome = save(result.book, file) ? Outcome::saved : Outcome::saveFailed;
  }
  return result;
}

} // namespace

std::optional<std::filesystem::path> url(std::string_view group) {
  const auto container = AppGroupRegistry::shared().container(group);
  if (!container) {
    return std::nullopt;
  }
  return *container / folderName / fileName;
}

WordBook load(const std::filesystem::path& file) {
  const auto bytes = readFile(file).bytesIfRead();
  if (!bytes) {
    return {};
  }
  return decodeJson<WordBook>(*bytes).value_or(WordBook{});
}

bool save(const WordBook& book, const std::filesystem::path& file) {
  if (!createDirectories(file.parent_path())) {
    return false;
  }
  const auto text = encodeJson(book);
  return text && writeFileAtomically(file, *text);
}

UpdateResult update(const std::filesystem::path& file, const std::function<void(WordBook&)>& change,
                    const Clock& clock) {
  const std::lock_guard guard(processMutex());
  if (fileExists(file)) {
    const FileDescriptor fileLock = lockBeside(file);
    return updateLocked(file, change, clock);
  }
  // Without a book there is nothing to read, so the change runs before the lock, whose file
  // (and folder) would otherwise be left behind by a change that makes no difference.
  UpdateResult result;
  if (change) {
    change(result.book);
  }
  if (result.book == WordBook{}) {
    result.outcome = Outcome::unchanged;
    return result;
  }
  const FileDescriptor fileLock = lockBeside(file);
  if (fileExists(file)) {
    // Another process wrote the book before the lock was ours: the change is made again on
    // what it wrote, so that its words are not lost.
    return updateLocked(file, change, clock);
  }
  result.outcome = save(result.book, file) ? Outcome::saved : Outcome::saveFailed;
  return result;
}

} // namespace tessel::WordStore
