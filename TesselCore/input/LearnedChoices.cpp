/*
 * Keeps the choices in two containers that must stay in step: entries_ holds each reading's list
 * under its NFC key, and byLatest_ orders the same keys by the moment of the list's first item.
 * record changes both and then prunes, while apply and items only look up. The JSON form leaves
 * byLatest_ out, since read can rebuild it from the lists.
 */
#include "TesselCore/input/LearnedChoices.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel {
namespace {

// The stored form: readings as written, each with its list.
struct StoredChoices {
  std::map<std::string, std::vector<LearnedChoices::Item>> items;
};

} // namespace

template <>
inline constexpr auto jsonFields<StoredChoices> = std::tuple{field("items", &StoredChoices::items)};

namespace {

// Adding one at the maximum would be signed overflow, so the count stays there.
std::int64_t incremented(std::int64_t count) {
  return count < std::numeric_limits<std::int64_t>::max() ? count + 1 : count;
}

} // namespace

// The pair depends on the current first item, so erasing an entry from byLatest_ needs the same
// list head as when it was inserted.
LearnedChoices::Latest LearnedChoices::latestOf(const std::string& key, const Entry& entry) {
  return {entry.items.empty() ? Moment::distantPast() : entry.items.front().last, key};
}

void LearnedChoices::record(std::string_view reading, std::string_view text, Moment now) {
  // Readings are ordered by their moments; one that is not a number would break the order.
  if (reading.empty() || text.empty() || !std::isfinite(now.seconds)) {
    return;
  }
  std::string key = nfcKey(reading);
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    found = entries_.emplace(key, Entry{std::string(reading), {}}).first;
  } else {
    // Must come before the list changes: afterwards latestOf would give the new moment and the old
    // pair would stay behind.
    byLatest_.erase(latestOf(key, found->second));
  }
  auto& items = found->second.items;

  const std::string textKey = nfcKey(text);
  std::string storage;
  const auto same = std::find_if(items.begin(), items.end(), [&](const Item& item) {
    return nfcView(item.text, storage) == textKey;
  });
  Item chosen{std::string(text), 1, now};
  if (same != items.end()) {
    // Takes over the stored item, so the text keeps its first spelling. It is moved out before the
    // erase invalidates `same`.
    chosen = std::move(*same);
    chosen.count = incremented(chosen.count);
    chosen.last = now;
    items.erase(same);
  }
  items.insert(items.begin(), std::move(chosen));
  if (items.size() > maxPerReading) {
    items.resize(maxPerReading);
  }
  byLatest_.insert(latestOf(key, found->second));
  // Runs with both containers updated, so a new reading whose moment is older than all others is
  // itself dropped at the cap.
  prune();
}

void LearnedChoices::prune() {
  // A loop, because read applies no cap: after loading 3,001 readings, the next record removes the
  // excess.
  while (entries_.size() > maxReadings && !byLatest_.empty()) {
    // The key is borrowed from the set's element, so that element is erased second.
    entries_.erase(byLatest_.begin()->second);
    byLatest_.erase(byLatest_.begin());
  }
}

std::vector<ConversionCandidate> LearnedChoices::apply(std::vector<ConversionCandidate> candidates,
                                                       std::string_view reading) const {
  const auto remembered = items(reading);
  if (remembered.empty()) {
    return candidates;
  }
  const auto readingCount = static_cast<std::int64_t>(graphemeCount(reading));

  std::vector<std::string> candidateKeys;
  candidateKeys.reserve(candidates.size());
  for (const auto& candidate : candidates) {
    candidateKeys.push_back(nfcKey(candidate.text));
  }
  std::vector<bool> taken(candidates.size(), false);

  std::vector<ConversionCandidate> front;
  std::vector<std::string> frontKeys;
  for (const auto& item : remembered) {
    std::string itemKey = nfcKey(item.text);
    std::size_t index = 0;
    // Testing `taken` first skips candidates that were already moved from.
    while (index < candidates.size() &&
           (taken[index] || candidates[index].readingCount != readingCount ||
            candidateKeys[index] != itemKey)) {
      ++index;
    }
    if (index < candidates.size()) {
      taken[index] = true;
      front.push_back(std::move(candidates[index]));
    } else if (std::find(frontKeys.begin(), frontKeys.end(), itemKey) == frontKeys.end()) {
      front.emplace_back(item.text, readingCount, ConversionCandidate::notFromEngine);
    } else {
      // A loaded list may hold two texts with one NFC form; the later one makes no second
      // candidate.
      continue;
    }
    frontKeys.push_back(std::move(itemKey));
  }

  for (std::size_t index = 0; index < candidates.size(); ++index) {
    // Also drops shorter candidates whose text is already in front.
    if (!taken[index] &&
        std::find(frontKeys.begin(), frontKeys.end(), candidateKeys[index]) == frontKeys.end()) {
      front.push_back(std::move(candidates[index]));
    }
  }
  return front;
}

void LearnedChoices::removeAll() {
  entries_.clear();
  byLatest_.clear();
}

// The span looks into the stored list, so a later record or removeAll can invalidate it.
std::span<const LearnedChoices::Item> LearnedChoices::items(std::string_view reading) const {
  const auto found = entries_.find(nfcKey(reading));
  if (found == entries_.end()) {
    return {};
  }
  return found->second.items;
}

std::optional<LearnedChoices> JsonValue<LearnedChoices>::read(const Json& json) {
  auto stored = readFields<StoredChoices>(json);
  if (!stored) {
    return std::nullopt;
  }
  LearnedChoices choices;
  for (auto& [reading, items] : stored->items) {
    std::string key = nfcKey(reading);
    LearnedChoices::Entry entry{reading, std::move(items)};
    // Needs the key and the list, which the emplace below moves away.
    choices.byLatest_.insert(LearnedChoices::latestOf(key, entry));
    if (!choices.entries_.emplace(std::move(key), std::move(entry)).second) {
      return std::nullopt;
    }
  }
  return choices;
}

Json JsonValue<LearnedChoices>::write(const LearnedChoices& choices) {
  StoredChoices stored;
  for (const auto& [key, entry] : choices.entries_) {
    // Different NFC keys imply different spellings, so no entry is lost here.
    stored.items.emplace(entry.reading, entry.items);
  }
  return writeFields(stored);
}

} // namespace tessel
