#pragma once
// App groups: a container directory and a preference suite shared by the keyboard, its host
// app and the library. Hosts register where a group lives; an unregistered group resolves to
// nothing, which callers treat as "no shared storage".

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/PreferenceSuite.h"

namespace tessel {

// The one app group of the product.
inline constexpr std::string_view appGroup = "group.com.lumbrett.tessel";

class AppGroupRegistry {
public:
  // The registry that library code consults.
  static AppGroupRegistry& shared();

  // Places the group's container at `directory`; its suite becomes a FileSuite at
  // directory/Library/Preferences/<group>.json unless a suite is registered explicitly.
  void registerContainer(std::string_view group, std::filesystem::path directory);
  // Uses `suite` as the group's preference suite (a MemorySuite in tests).
  void registerSuite(std::string_view group, std::shared_ptr<PreferenceSuite> suite);
  // Forgets the group's container and suite.
  void unregister(std::string_view group);

  std::optional<std::filesystem::path> container(std::string_view group) const;
  // The group's suite, null when the group is not registered.
  std::shared_ptr<PreferenceSuite> suite(std::string_view group) const;

private:
  struct Entry {
    std::optional<std::filesystem::path> container;
    std::shared_ptr<PreferenceSuite> suite; // registered explicitly
    // The FileSuite in the container, created by the first lookup and reused after.
    mutable std::shared_ptr<PreferenceSuite> containerSuite;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace tessel
