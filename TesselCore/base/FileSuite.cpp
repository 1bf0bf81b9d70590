#include "TesselCore/base/FileSuite.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/Base64.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/base/Json.h"
#include "TesselCore/base/Overloaded.h"
#include "TesselCore/base/Scalars.h"

namespace tessel {
namespace {

using json = Json;

// Values that JSON has no type for are written as objects with a single tagged member. A
// dictionary is tagged too, so an untagged object never appears as a value and a dictionary
// key that happens to read "$bytes" stays an ordinary key.
constexpr std::string_view bytesTag = "$bytes";
constexpr std::string_view momentTag = "$moment";
constexpr std::string_view dictionaryTag = "$dict";

// Nesting beyond this in a file reads as an unreadable value rather than deep recursion.
constexpr int maximumDepth = 256;

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::time_t modifiedSeconds = 0;
  long modifiedNanoseconds = 0;

  bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& status) {
#if defined(__APPLE__)
  const auto& modified = status.st_mtimespec;
#else
  const auto& modified = status.st_mtim;
#endif
  return {status.st_dev, status.st_ino, status.st_size, modified.tv_sec, modified.tv_nsec};
}

// The data file read through one descriptor, so that the contents and the identity belong to
// the same file even when it is replaced meanwhile.
struct DiskFile {
  FileContents file;
  FileIdentity identity;
};

DiskFile readDiskFile(const std::filesystem::path& path) {
  DiskFile disk{readFile(path)};
  struct stat status {};
  if (disk.file.status == FileContents::Status::read) {
    if (::fstat(disk.file.descriptor.get(), &status) == 0) {
      disk.identity = identityOf(status);
    } else {
      disk.file.status = FileContents::Status::unreadable;
    }
  }
  return disk;
}

// Whether every text in the value, dictionary keys included, is well-formed UTF-8. JSON cannot
// hold other bytes, and a value is stored as it was given or not at all.
bool isWellFormedText(const PreferenceValue& value) {
  if (const auto* text = value.get<std::string>()) {
    return isWellFormedUtf8(*text);
  }
  if (const auto* list = value.get<PreferenceList>()) {
    return std::all_of(list->begin(), list->end(), isWellFormedText);
  }
  if (const auto* dictionary = value.get<PreferenceDictionary>()) {
    return std::all_of(dictionary->begin(), dictionary->end(), [](const auto& entry) {
      return isWellFormedUtf8(entry.first) && isWellFormedText(entry.second);
    });
  }
  return true;
}

json tagged(std::string_view tag, json content) {
  json object = json::object();
  object[std::string(tag)] = std::move(content);
  return object;
}

json encode(const PreferenceValue& value) {
  return std::visit(
      Overloaded{
          [](bool flag) { return json(flag); },
          [](std::int64_t integer) { return json(integer); },
          // nlohmann writes the shortest text that reads back as the same double, and keeps a
          // ".0" on integral values so that they read back as floats.
          [](double number) { return json(number); },
          [](const std::string& text) { return json(text); },
          [](const Bytes& bytes) { return tagged(bytesTag, base64Encode(bytes)); },
          [](Moment moment) { return tagged(momentTag, moment.seconds); },
          [](const PreferenceList& list) {
            json array = json::array();
            for (const auto& item : list) {
              array.push_back(encode(item));
            }
            return array;
          },
          [](const PreferenceDictionary& dictionary) {
            json object = json::object();
            for (const auto& [key, item] : dictionary) {
              object[key] = encode(item);
            }
            return tagged(dictionaryTag, std::move(object));
          },
      },
      value.storage);
}

std::optional<PreferenceValue> decode(const json& stored, int depth);

std::optional<PreferenceDictionary> decodeDictionary(const json& object, int depth) {
  PreferenceDictionary dictionary;
  for (auto entry = object.begin(); entry != object.end(); ++entry) {
    auto item = decode(entry.value(), depth);
    if (!item) {
      return std::nullopt;
    }
    dictionary.emplace(entry.key(), std::move(*item));
  }
  return dictionary;
}

std::optional<PreferenceValue> decodeTagged(const json& object, int depth) {
  if (object.size() != 1) {
    return std::nullopt;
  }
  const auto member = object.begin();
  const auto& tag = member.key();
  const auto& content = member.value();
  if (tag == bytesTag && content.is_string()) {
    if (auto bytes = base64Decode(content.get_ref<const std::string&>())) {
      return PreferenceValue(std::move(*bytes));
    }
  } else if (tag == momentTag && content.is_number()) {
    const auto seconds = content.get<double>();
    if (std::isfinite(seconds)) {
      return PreferenceValue(Moment{seconds});
    }
  } else if (tag == dictionaryTag && content.is_object()) {
    if (auto dictionary = decodeDictionary(content, depth)) {
      return PreferenceValue(std::move(*dictionary));
    }
  }
  return std::nullopt;
}

// The value a stored JSON value holds; absent when it is not one this suite writes, in which
// case the whole value is unreadable rather than a list or dictionary missing an element.
std::optional<PreferenceValue> decode(const json& stored, int depth) {
  if (depth > maximumDepth) {
    return std::nullopt;
  }
  switch (stored.type()) {
  case json::value_t::boolean:
    return PreferenceValue(stored.get<bool>());
  case json::value_t::number_integer:
    return PreferenceValue(stored.get<std::int64_t>());
  case json::value_t::number_unsigned: {
    // The parser reads every non-negative integer as unsigned.
    const auto integer = stored.get<std::uint64_t>();
    if (integer > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return PreferenceValue(static_cast<std::int64_t>(integer));
  }
  case json::value_t::number_float: {
    const auto number = stored.get<double>();
    if (!std::isfinite(number)) {
      return std::nullopt;
    }
    return PreferenceValue(number);
  }
  case json::value_t::string:
    return PreferenceValue(stored.get<std::string>());
  case json::value_t::array: {
    PreferenceList list;
    list.reserve(stored.size());
    for (const auto& element : stored) {
      auto item = decode(element, depth + 1);
      if (!item) {
        return std::nullopt;
      }
      list.push_back(std::move(*item));
    }
    return PreferenceValue(std::move(list));
  }
  case json::value_t::object:
    return decodeTagged(stored, depth + 1);
  default: // null, binary, discarded
    return std::nullopt;
  }
}

// The readable entries of the file's object; unreadable ones are left out.
PreferenceDictionary decodeFile(const json& object) {
  PreferenceDictionary values;
  for (auto entry = object.begin(); entry != object.end(); ++entry) {
    if (auto value = decode(entry.value(), 0)) {
      values.emplace(entry.key(), std::move(*value));
    }
  }
  return values;
}

// The file's object, absent when the text is not a JSON object.
std::optional<json> parseObject(std::string_view text) {
  auto parsed = parseJson(text);
  return parsed && parsed->is_object() ? parsed : std::nullopt;
}

// Moves a data file that does not parse to "<path>.corrupt-<unix time>", with a counter when
// that name is taken. Checking the name before renaming is safe because only writers holding
// the lock move files aside.
bool moveAside(const std::filesystem::path& path) {
  const std::string base = path.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    struct stat status {};
    if (::lstat(candidate.c_str(), &status) == 0) {
      continue;
    }
    return errno == ENOENT && ::rename(path.c_str(), candidate.c_str()) == 0;
  }
  return false;
}

} // namespace

struct FileSuite::Snapshot {
  FileIdentity identity;
  // Held open so that the file's inode cannot be freed and reused by a later version of the
  // file with the same size and time stamp, which would make a changed file look unchanged.
  FileDescriptor pin;
  PreferenceDictionary values;
};

FileSuite::FileSuite(std::filesystem::path path) : path_(std::move(path)) {}

std::shared_ptr<const FileSuite::Snapshot> FileSuite::currentSnapshot() const {
  const std::lock_guard lock(mutex_);
  struct stat status {};
  if (::stat(path_.c_str(), &status) != 0) {
    snapshot_.reset();
    return nullptr;
  }
  if (snapshot_ && snapshot_->identity == identityOf(status)) {
    return snapshot_;
  }
  auto disk = readDiskFile(path_);
  if (disk.file.status != FileContents::Status::read) {
    snapshot_.reset();
    return nullptr;
  }
  // A file that does not parse reads as empty until the next write moves it aside.
  const auto object = parseObject(disk.file.bytes);
  snapshot_ = std::make_shared<const Snapshot>(
      Snapshot{disk.identity, std::move(disk.file.descriptor),
               object ? decodeFile(*object) : PreferenceDictionary{}});
  return snapshot_;
}

std::optional<PreferenceValue> FileSuite::value(std::string_view key) const {
  const auto snapshot = currentSnapshot();
  if (!snapshot) {
    return std::nullopt;
  }
  const auto found = snapshot->values.find(key);
  if (found == snapshot->values.end()) {
    return std::nullopt;
  }
  return found->second;
}

bool FileSuite::set(std::string_view key, PreferenceValue value) {
  return update(key, std::optional<PreferenceValue>(std::move(value)));
}

bool FileSuite::remove(std::string_view key) {
  return update(key, std::nullopt);
}

std::vector<std::string> FileSuite::keys() const {
  const auto snapshot = currentSnapshot();
  std::vector<std::string> keys;
  if (snapshot) {
    keys.reserve(snapshot->values.size());
    for (const auto& entry : snapshot->values) {
      keys.push_back(entry.first);
    }
  }
  return keys;
}

bool FileSuite::update(std::string_view key, const std::optional<PreferenceValue>& value) {
  if (value && !(isStorable(*value) && isWellFormedUtf8(key) && isWellFormedText(*value))) {
    return false;
  }
  if (!createDirectories(path_.parent_path())) {
    return false;
  }
  // The lock is on a companion file because the data file itself is replaced by every write.
  auto lockPath = path_;
  lockPath += ".lock";
  const FileDescriptor fileLock = lockExclusively(lockPath);
  if (!fileLock) {
    return false;
  }

  // Start from the file as it is now rather than from the snapshot, so that keys another
  // process wrote since this one last read survive.
  const auto file = readFile(path_);
  json object = json::object();
  bool corrupt = false;
  switch (file.status) {
  case FileContents::Status::missing:
    break;
  case FileContents::Status::unreadable:
    return false; // it may hold values; never replace what could not be read
  case FileContents::Status::read:
    if (auto parsed = parseObject(file.bytes)) {
      object = std::move(*parsed);
    } else {
      corrupt = true;
    }
    break;
  }

  // Entries this suite cannot read stay in the object and so in the file: only the key being
  // written changes.
  const std::string name(key);
  if (value) {
    object[name] = encode(*value);
  } else if (object.erase(name) == 0 && !corrupt) {
    return true; // nothing to remove
  }
  // Indented, for a person who opens the file.
  const auto text = serializeJson(object, JsonLayout::indented);
  if (!text) {
    return false;
  }
  if (corrupt && !moveAside(path_)) {
    return false;
  }
  if (!writeFileAtomically(path_, *text)) {
    return false;
  }

  // Still under the lock, so the file opened here is the one just written.
  FileDescriptor written = FileDescriptor::open(path_, O_RDONLY);
  struct stat status {};
  std::shared_ptr<const Snapshot> snapshot;
  if (written && ::fstat(written.get(), &status) == 0) {
    snapshot = std::make_shared<const Snapshot>(
        Snapshot{identityOf(status), std::move(written), decodeFile(object)});
  }
  const std::lock_guard lock(mutex_);
  snapshot_ = std::move(snapshot);
  return true;
}

} // namespace tessel
