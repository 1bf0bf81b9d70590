/*
 * Keeps, for each group name, a container directory, an explicitly registered suite or both, and
 * answers lookups from them. Registering a container creates no suite; the first suite() call that
 * needs one builds it and caches it in the entry. One mutex guards the map and its entries, so
 * registrations and lookups may come from different threads.
 */
#include "TesselCore/base/AppGroup.h"

#include <string>

#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileSuite.h"

namespace tessel {

AppGroupRegistry& AppGroupRegistry::shared() {
  static AppGroupRegistry registry;
  return registry;
}

void AppGroupRegistry::registerContainer(std::string_view group, std::filesystem::path directory) {
  const std::lock_guard lock(mutex_);
  // Creates the entry for a new group; for a known one, an explicit suite stays, so the two
  // registrations may come in either order.
  auto& entry = entries_[std::string(group)];
  entry.container = std::move(directory);
  // A suite made for an earlier container would keep writing there.
  entry.containerSuite.reset();
}

void AppGroupRegistry::registerSuite(std::string_view group,
                                     std::shared_ptr<PreferenceSuite> suite) {
  const std::lock_guard lock(mutex_);
  entries_[std::string(group)].suite = std::move(suite);
}

void AppGroupRegistry::unregister(std::string_view group) {
  const std::lock_guard lock(mutex_);
  if (const auto found = entries_.find(group); found != entries_.end()) {
    entries_.erase(found);
  }
}

std::optional<std::filesystem::path> AppGroupRegistry::container(std::string_view group) const {
  const std::lock_guard lock(mutex_);
  const auto found = entries_.find(group);
  if (found == entries_.end()) {
    return std::nullopt;
  }
  return found->second.container;
}

std::shared_ptr<PreferenceSuite> AppGroupRegistry::suite(std::string_view group) const {
  const std::lock_guard lock(mutex_);
  const auto found = entries_.find(group);
  if (found == entries_.end()) {
    return nullptr;
  }
  const Entry& entry = found->second;
  if (entry.suite) {
    return entry.suite;
  }
  if (!entry.container) {
    return nullptr;
  }
  // Runs under the lock, so simultaneous first lookups cannot build two suites for one file.
  if (!entry.containerSuite) {
    // The group name becomes a file name; an empty one, or one that could point outside the
    // preferences directory, gets no suite.
    std::string fileName = std::string(group) + ".json";
    // Both names need the check: "" would become ".json", which passes by itself, while "ends."
    // passes but becomes "ends..json", which contains "..".
    if (!isSafeFileName(group) || !isSafeFileName(fileName)) {
      return nullptr;
    }
    entry.containerSuite = std::make_shared<FileSuite>(*entry.container / "Library" /
                                                       "Preferences" / std::move(fileName));
  }
  return entry.containerSuite;
}

} // namespace tessel
