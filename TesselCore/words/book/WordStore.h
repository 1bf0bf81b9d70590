#pragma once
// The word book's file in the app-group container that the keyboard and its host app share:
// Library/dictionary.json, one compact JSON book. `update` is the one safe read-change-write:
// it holds a process-wide mutex and, because the keyboard and the host app are two processes,
// an exclusive flock on "dictionary.json.lock" beside the book (the book itself is replaced by
// every save, so it cannot carry the lock). The lock file is made only once there is a book or
// one is about to be written.
//
// A file that exists but cannot be read is never overwritten. A file that reads but does not
// decode (not JSON, not an object) is first copied to "dictionary.unreadable-<unix seconds>.json"
// beside it; only when that copy is safe is the change applied to an empty book and saved.

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "TesselCore/base/Moment.h"
#include "TesselCore/words/book/WordBook.h"

namespace tessel::WordStore {

inline constexpr std::string_view fileName = "dictionary.json";
// The folder in the container that holds the file.
inline constexpr std::string_view folderName = "Library";

// What an update did with the file.
enum class Outcome {
  saved,               // the change made a difference and the new book is in the file
  unchanged,           // the change made no difference; nothing was written
  saveFailed,          // the change made a difference but the book could not be written
  unreadableLeftAlone, // the file exists but could not be read: change not called, file untouched
  undecodableLeftAlone // the file does not decode and its backup copy failed: change not called,
                       // file untouched
};

struct UpdateResult {
  WordBook book; // after the change; empty when the change was not called
  Outcome outcome = Outcome::unchanged;
  // The backup copy made of an undecodable file by this update.
  std::optional<std::filesystem::path> backup;
};

// <container>/Library/dictionary.json; absent when the app group has no container. Creates
// nothing.
std::optional<std::filesystem::path> url(std::string_view group);

// The book in the file; a new, empty book when the file is missing, unreadable or does not
// decode. Takes no lock.
WordBook load(const std::filesystem::path& file);

// Writes the book compactly and atomically, creating the folder (owner-only) as needed. False
// when the folder cannot be made, the book cannot be encoded or the write fails. Takes no lock.
bool save(const WordBook& book, const std::filesystem::path& file);

// Loads the book, calls `change` on it, and saves it when it differs from what was loaded,
// all under the process mutex and the file lock. `change` must not call update. The clock names
// the backup copy of an undecodable file. Without a lock file (its folder cannot be made) the
// update runs under the process mutex alone.
// When there is no file yet, `change` is called on an empty book before the file lock is taken,
// so that a change that makes no difference creates nothing, neither the folder nor the lock
// file. Should another process write the book between that call and the lock, `change` is
// called a second time, on the book that process wrote, so that none of its words is lost.
UpdateResult update(const std::filesystem::path& file, const std::function<void(WordBook&)>& change,
                    const Clock& clock = Moment::now);

} // namespace tessel::WordStore
