/*
 * Merges the two lists by comparing keys rather than the strings themselves, while the result
 * keeps each emoji as it was spelled in its list.
 */
#include "TesselCore/emoji/EmojiFirstSection.h"

#include <set>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/emoji/EmojiCatalog.h"

namespace tessel::EmojiFirstSection {

std::vector<std::string> list(const std::vector<std::string>& favorites,
                              const std::vector<std::string>& recents) {
  if (favorites.empty()) {
    return recents;
  }
  std::set<std::string, std::less<>> keys;
  for (const auto& favorite : favorites) {
    keys.insert(nfcKey(EmojiCatalog::key(favorite)));
  }
  std::vector<std::string> section = favorites;
  // Recents are compared with the favourites only, not with each other, so one listed twice stays
  // twice.
  for (const auto& recent : recents) {
    if (!keys.contains(nfcKey(EmojiCatalog::key(recent)))) {
      section.push_back(recent);
    }
  }
  return section;
}

} // namespace tessel::EmojiFirstSection
