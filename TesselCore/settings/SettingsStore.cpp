#include "TesselCore/settings/SettingsStore.h"

#include <optional>
#include <utility>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/Json.h"

namespace tessel {
namespace {

// The record a stored value holds, as stored; absent when it holds none (not bytes, not JSON,
// or not a record this program can read).
std::optional<TesselSettings> decodeCopy(const PreferenceValue& stored) {
  const auto* bytes = stored.get<Bytes>();
  return bytes == nullptr ? std::nullopt : decodeJson<TesselSettings>(toString(*bytes));
}

// The suite's copy of the settings, migrated; absent when there is none or it does not decode.
std::optional<TesselSettings> readCopy(const PreferenceSuite* suite) {
  if (suite == nullptr) {
    return std::nullopt;
  }
  const auto stored = suite->value(SettingsStore::settingsKey);
  if (!stored) {
    return std::nullopt;
  }
  auto settings = decodeCopy(*stored);
  if (settings) {
    settings->migrate();
  }
  return settings;
}

// Writes the record's bytes into the suite. A copy there that does not decode is kept aside
// first; if it cannot be, it stays where it is and nothing is written.
bool writeCopy(PreferenceSuite& suite, const Bytes& bytes) {
  if (const auto stored = suite.value(SettingsStore::settingsKey);
      stored && !decodeCopy(*stored) && !suite.set(SettingsStore::unreadableKey, *stored)) {
    return false;
  }
  return suite.set(SettingsStore::settingsKey, bytes);
}

} // namespace

SettingsStore::SettingsStore(std::shared_ptr<PreferenceSuite> local,
                             std::shared_ptr<PreferenceSuite> shared)
    : local_(std::move(local)), shared_(std::move(shared)) {}

TesselSettings SettingsStore::load() const {
  auto localCopy = readCopy(local_.get());
  auto sharedCopy = readCopy(shared_.get());
  if (localCopy && sharedCopy) {
    return localCopy->savedAt >= sharedCopy->savedAt ? std::move(*localCopy)
                                                     : std::move(*sharedCopy);
  }
  if (localCopy) {
    return std::move(*localCopy);
  }
  if (sharedCopy) {
    return std::move(*sharedCopy);
  }
  return TesselSettings::defaults();
}

SettingsStore::Saved SettingsStore::save(const TesselSettings& settings, bool canWriteShared,
                                         Moment now) {
  Saved saved{.settings = settings};
  saved.settings.savedAt = now;
  const auto text = encodeJson(saved.settings);
  if (!text) {
    return saved;
  }
  const Bytes bytes = toBytes(*text);
  saved.written = local_ != nullptr && writeCopy(*local_, bytes);
  if (canWriteShared && shared_) {
    saved.written = writeCopy(*shared_, bytes) && saved.written;
  }
  return saved;
}

} // namespace tessel
