#pragma once
// A preference suite stored in one JSON file, safe to share between processes:
// - every write is a read-modify-write of the current file under an exclusive flock on a
//   companion lock file, so two processes writing different keys lose neither;
// - the file is replaced atomically (temporary file, fsync, rename), readable by its owner only;
// - a file that does not parse is moved aside (".corrupt-<unix time>") before the next write
//   and reads as empty meanwhile; it is never silently overwritten.
// Reads parse the file again only when it changed on disk.

#include <filesystem>
#include <memory>
#include <mutex>

#include "TesselCore/base/PreferenceSuite.h"

namespace tessel {

class FileSuite final : public PreferenceSuite {
public:
  // The suite stored at `path`; the file and its directory are created on the first write.
  // Writes go through writeFileAtomically, so the file name must pass isSafeFileName.
  explicit FileSuite(std::filesystem::path path);

  std::optional<PreferenceValue> value(std::string_view key) const override;
  bool set(std::string_view key, PreferenceValue value) override;
  bool remove(std::string_view key) override;
  std::vector<std::string> keys() const override;

  const std::filesystem::path& path() const { return path_; }

private:
  struct Snapshot; // the parsed file and the file identity it was read from
  // The values of the file as it is now on disk, null when there is no file; shared so that a
  // read looks up one key without copying the whole dictionary.
  std::shared_ptr<const Snapshot> currentSnapshot() const;
  bool update(std::string_view key, const std::optional<PreferenceValue>& value);

  std::filesystem::path path_;
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const Snapshot> snapshot_;
};

} // namespace tessel
