#include "TesselCore/settings/SettingsStore.h"

#include <optional>
#include <utility>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/Json.h"

namespace tessel {
namespace {

// The suite's copy of the settings, migrated; absent when there is none or it does not decode.
std::optional<TesselSettings> readCopy(const PreferenceSuite* suite) {
  if (suite == nullptr) {
    return std::nullopt;
  }
  const auto bytes = suite->bytes(SettingsStore::settingsKey);
  if (!bytes) {
    return std::nullopt;
  }
  auto settings = decodeJson<TesselSettings>(toString(*bytes));
  if (settings) {
    settings->migrate();
  }
  return settings;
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

TesselSettings SettingsStore::save(const TesselSettings& settings, bool canWriteShared,
                                   Moment now) {
  TesselSettings stamped = settings;
  stamped.savedAt = now;
  const auto text = encodeJson(stamped);
  if (!text) {
    return stamped;
  }
  const Bytes bytes = toBytes(*text);
  if (local_) {
    local_->set(settingsKey, bytes);
  }
  if (canWriteShared && shared_) {
    shared_->set(settingsKey, bytes);
  }
  return stamped;
}

} // namespace tessel
