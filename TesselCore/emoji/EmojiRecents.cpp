/*
 * Keeps a most-recent-first list and a count for each emoji, and picks a short row from both.
 * Recording updates the two together, while picking only reads them. Counts are found by NFC key,
 * whereas the list keeps the spelling recorded last. The JSON form goes through a plain struct
 * with the same two members.
 */
#include "TesselCore/emoji/EmojiRecents.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/JsonFields.h"
#include "TesselCore/emoji/EmojiCatalog.h"

namespace tessel {
namespace {

// Both members of the JSON form, read and written through one field table.
struct StoredRecents {
  std::vector<std::string> items;
  std::map<std::string, std::int64_t, std::less<>> counts;
};

} // namespace

template <>
inline constexpr auto jsonFields<StoredRecents> =
    std::tuple{field("items", &StoredRecents::items), field("counts", &StoredRecents::counts)};

void EmojiRecents::record(std::string_view emoji) {
  std::int64_t& count = counts[nfcKey(emoji)];
  // A count at the 64-bit maximum stays there, because signed overflow is undefined.
  if (count < std::numeric_limits<std::int64_t>::max()) {
    ++count;
  }
  // Erasing before inserting is what keeps the list free of repeats.
  std::erase_if(items, [&](const std::string& item) { return canonicallyEqual(item, emoji); });
  items.insert(items.begin(), std::string(emoji));
  if (items.size() > limit) {
    // The counts go first, since their keys are made from the strings that the resize destroys.
    for (auto dropped = items.begin() + limit; dropped != items.end(); ++dropped) {
      counts.erase(nfcKey(*dropped));
    }
    items.resize(limit);
  }
}

std::vector<std::string> EmojiRecents::top(std::int64_t n) const {
  std::vector<std::string> taken;
  if (n < 1) {
    return taken;
  }
  const auto countOf = [&](const std::string& emoji) {
    // A record read from JSON can list an item that has no count; it is taken as 0.
    const auto found = counts.find(nfcKey(emoji));
    return found == counts.end() ? std::int64_t{0} : found->second;
  };
  // Holds pointers into items, which stays unchanged for the whole call.
  std::vector<std::pair<std::int64_t, const std::string*>> frequent;
  for (const auto& item : items) {
    if (const auto count = countOf(item); count > frequentAbove) {
      frequent.emplace_back(count, &item);
    }
  }
  // The pairs were gathered most recent first, and the stable sort keeps that order among equal
  // counts.
  std::ranges::stable_sort(frequent, std::greater<>{}, &decltype(frequent)::value_type::first);

  std::set<std::string, std::less<>> seen;
  const auto take = [&](const std::string& emoji) {
    if (std::cmp_less(taken.size(), n) && seen.insert(nfcKey(emoji)).second) {
      taken.push_back(emoji);
    }
  };
  for (const auto& [count, emoji] : frequent) {
    take(*emoji);
  }
  for (const auto& item : items) {
    take(item);
  }
  for (const auto& emoji : EmojiCatalog::starter()) {
    take(emoji);
  }
  return taken;
}

std::optional<EmojiRecents> JsonValue<EmojiRecents>::read(const Json& json) {
  auto stored = readFields<StoredRecents>(json);
  if (!stored) {
    return std::nullopt;
  }
  EmojiRecents recents;
  recents.items = std::move(stored->items);
  recents.counts = std::move(stored->counts);
  return recents;
}

Json JsonValue<EmojiRecents>::write(const EmojiRecents& recents) {
  return writeFields(StoredRecents{recents.items, recents.counts});
}

} // namespace tessel
