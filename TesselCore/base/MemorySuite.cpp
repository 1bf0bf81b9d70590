/*
 * Keeps preferences in an ordered map behind one mutex, held whenever a method touches the map.
 * Reads copy out of the map, so their results stay valid after the lock is released and later
 * writes don't alter them.
 */
#include "TesselCore/base/MemorySuite.h"

namespace tessel {

std::optional<PreferenceValue> MemorySuite::value(std::string_view key) const {
  const std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) {
    return std::nullopt;
  }
  return found->second;
}

bool MemorySuite::set(std::string_view key, PreferenceValue value) {
  // Refused here as well as in FileSuite, so code tested against memory fails the same way.
  if (!isStorable(value)) {
    return false;
  }
  const std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::move(value));
  return true;
}

bool MemorySuite::remove(std::string_view key) {
  const std::lock_guard lock(mutex_);
  if (const auto found = values_.find(key); found != values_.end()) {
    values_.erase(found);
  }
  // Removing an absent key also succeeds, since no write can fail here.
  return true;
}

std::vector<std::string> MemorySuite::keys() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  // The map iterates in byte order of its keys, which is the order keys() promises.
  for (const auto& entry : values_) {
    keys.push_back(entry.first);
  }
  return keys;
}

} // namespace tessel
