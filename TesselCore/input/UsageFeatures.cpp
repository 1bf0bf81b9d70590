/*
 * Learns which texts are committed for a reading and ranks them later by context, by prefix or by
 * heard speech. Commits and seeds pass through recordUse, which finds the reading by its NFC key,
 * updates one usage and applies the limits; retract lowers the same figures again. Three members
 * must agree: the entries, the index by latest use and the total count. A change to one reading is
 * therefore bracketed by unindex and reindex, while merging and reading JSON replace the entries
 * and then rebuild the index. The queries leave the store alone and return copies.
 */
#include "TesselCore/input/UsageFeatures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/SentenceEnds.h"

namespace tessel {
namespace {

// The stored form: readings as written, each with its list, and the last clearing.
struct StoredFeatures {
  std::map<std::string, std::vector<UsageFeatures::Usage>> entries;
  Moment resetAt;
};

} // namespace

// Specializes a template of namespace tessel, so it has to stand outside the unnamed namespace
// that holds StoredFeatures.
template <>
inline constexpr auto jsonFields<StoredFeatures> = std::tuple{
    field("entries", &StoredFeatures::entries), field("resetAt", &StoredFeatures::resetAt)};

namespace {

// FNV-1a, 32 bits, one step per Unicode scalar. Stored usages carry these values, so the prefix,
// the tags and the step over whole scalars are fixed.
constexpr std::uint32_t fnvOffsetBasis = 0x811C9DC5u;
constexpr std::uint32_t fnvPrime = 0x01000193u;
constexpr std::string_view keyPrefix = "pennard1";
constexpr std::string_view wordGap = " "; // stands for the word itself in "E" and "S" keys

// The whole scalar is mixed in at once, so text outside ASCII hashes differently from FNV-1a over
// its UTF-8 bytes. The unsigned product wraps modulo 2^32, as the hash requires.
constexpr std::uint32_t fnvStep(std::uint32_t hash, char32_t scalar) {
  return (hash ^ static_cast<std::uint32_t>(scalar)) * fnvPrime;
}

// The state after the eight prefix characters, computed at compile time; contextKey continues from
// here.
constexpr std::uint32_t prefixHash = [] {
  std::uint32_t hash = fnvOffsetBasis;
  for (const char byte : keyPrefix) {
    hash = fnvStep(hash, static_cast<unsigned char>(byte));
  }
  return hash;
}();

std::uint32_t hashScalars(std::uint32_t hash, std::string_view text) {
  for (const char32_t scalar : scalars(text)) {
    hash = fnvStep(hash, scalar);
  }
  return hash;
}

// The tag and both characters feed one running hash, so the order counts: the pair a, b gives
// another hash input than b, a, and the same pair under L another than under R.
std::uint32_t contextKey(char tag, std::string_view first, std::string_view second) {
  return hashScalars(hashScalars(fnvStep(prefixHash, static_cast<unsigned char>(tag)), first),
                     second);
}

// The last `limit` characters after the last sentence end, walking back from the end only as
// far as needed.
std::vector<std::string_view> leftWindowOf(std::string_view text, std::size_t limit) {
  // The views point into `text`, which must outlive the window.
  std::vector<std::string_view> window;
  GraphemeCursor cursor(text, GraphemeCursor::Start::back);
  while (window.size() < limit) {
    const std::size_t end = cursor.offset();
    if (!cursor.previous()) {
      break;
    }
    const auto character = text.substr(cursor.offset(), end - cursor.offset());
    if (isSentenceEnd(character)) {
      break;
    }
    window.push_back(character);
  }
  // The walk met the nearest character first. Reading order is restored so that pairs are hashed
  // as written and back() is the character next to the word.
  std::reverse(window.begin(), window.end());
  return window;
}

// The first `limit` characters before the first sentence end.
std::vector<std::string_view> rightWindowOf(std::string_view text, std::size_t limit) {
  std::vector<std::string_view> window;
  GraphemeCursor cursor(text);
  while (window.size() < limit) {
    const std::size_t start = cursor.offset();
    if (!cursor.next()) {
      break;
    }
    const auto character = text.substr(start, cursor.offset() - start);
    if (isSentenceEnd(character)) {
      break;
    }
    window.push_back(character);
  }
  return window;
}

// Used by both absorb and retract, so that taking an event back subtracts exactly what it added.
double weightOf(TypingEvent::Source source) {
  return source == TypingEvent::Source::typed ? UsageFeatures::typedWeight
                                              : UsageFeatures::aiPlacedWeight;
}

// The usage whose text is canonically the given one; `end` when none.
template <class Usages> auto findText(Usages& usages, std::string_view text) {
  // Normalized once for the whole search; each usage's text is then compared in its NFC form, so
  // composed and decomposed spellings of one text match.
  const std::string textKey = nfcKey(text);
  std::string storage;
  return std::find_if(usages.begin(), usages.end(), [&](const CompactUsage& usage) {
    return nfcView(usage.text(), storage) == textKey;
  });
}

// Used with stable sorts, so usages with equal moments keep the order they had.
bool laterFirst(const CompactUsage& a, const CompactUsage& b) {
  return a.last > b.last;
}

// A Latin letter or one of the six signs between the cases, or a katakana other than the
// middle dot and the long-vowel mark.
bool hasHintCharacter(std::string_view text) {
  for (const char32_t scalar : scalars(text)) {
    if ((scalar >= U'\u0041' && scalar <= U'\u007A') ||
        (scalar >= U'\u30A1' && scalar <= U'\u30FA')) {
      return true;
    }
  }
  return false;
}

} // namespace

std::vector<std::uint32_t> UsageFeatures::contextKeys(std::string_view left,
                                                      std::string_view right) {
  const auto before = leftWindowOf(left, leftWindow);
  const auto after = rightWindowOf(right, rightWindow);
  std::vector<std::uint32_t> keys;
  // A window of n characters gives n - 1 pair keys and one edge key, so this is the exact size.
  // Left "abc" and right "de" give L(a,b), L(b,c), E(c), R(d,e) and S(d): 3 + 2 keys. An empty
  // window gives none.
  keys.reserve(before.size() + after.size());
  for (std::size_t index = 1; index < before.size(); ++index) {
    keys.push_back(contextKey('L', before[index - 1], before[index]));
  }
  if (!before.empty()) {
    keys.push_back(contextKey('E', before.back(), wordGap));
  }
  for (std::size_t index = 1; index < after.size(); ++index) {
    keys.push_back(contextKey('R', after[index - 1], after[index]));
  }
  if (!after.empty()) {
    keys.push_back(contextKey('S', wordGap, after.front()));
  }
  return keys;
}

// Pairing the moment with the key keeps readings with equal moments apart in the index.
UsageFeatures::Latest UsageFeatures::latestOf(const std::string& key, const Entry& entry) {
  Moment latest = Moment::distantPast();
  for (const auto& usage : entry.usages) {
    latest = std::max(latest, usage.last);
  }
  return {latest, key};
}

void UsageFeatures::unindex(Entries::iterator found) {
  // The index element is found by recomputing it from the current usages. This must run before
  // they change, or the erase would look for another moment and leave the old element behind.
  byLatest_.erase(latestOf(found->first, found->second));
  usageCount_ -= static_cast<std::int64_t>(found->second.usages.size());
}

void UsageFeatures::reindex(Entries::iterator found) {
  if (found->second.usages.empty()) {
    // This invalidates `found`, so callers must not use the iterator after reindex.
    entries_.erase(found);
    return;
  }
  byLatest_.insert(latestOf(found->first, found->second));
  usageCount_ += static_cast<std::int64_t>(found->second.usages.size());
}

void UsageFeatures::rebuildIndex() {
  byLatest_.clear();
  usageCount_ = 0;
  for (const auto& [key, entry] : entries_) {
    byLatest_.insert(latestOf(key, entry));
    usageCount_ += static_cast<std::int64_t>(entry.usages.size());
  }
}

void UsageFeatures::capTotal() {
  // Whole readings go, so the total can land below the cap: at 20,001 usages, dropping an oldest
  // reading with 12 leaves 19,989. The reading just recorded can itself be the one removed if its
  // moment is the oldest.
  while (usageCount_ > maxUsages && !byLatest_.empty()) {
    const auto oldest = entries_.find(byLatest_.begin()->second);
    usageCount_ -= static_cast<std::int64_t>(oldest->second.usages.size());
    entries_.erase(oldest);
    byLatest_.erase(byLatest_.begin());
  }
}

void UsageFeatures::recordUse(std::string_view reading, std::string_view text,
                              std::span<const std::uint32_t> keys, Moment at, double weight) {
  // Usages are ordered by their moments; one that is not a number would break every order.
  if (!std::isfinite(at.seconds)) {
    return;
  }
  std::string key = nfcKey(reading);
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    // The spelling given first is kept for the entry; later canonically equal readings find it by
    // key and do not replace it.
    found = entries_.emplace(std::move(key), Entry{std::string(reading), {}}).first;
  } else {
    // Only an entry that was already there is in the index; a new one enters it through reindex
    // below.
    unindex(found);
  }
  auto& usages = found->second.usages;

  // A new usage starts at count 0 and receives its weight below, on the same path as a known one.
  Usage usage{std::string(text), 0, at, {}, {}};
  if (const auto same = findText(usages, text); same != usages.end()) {
    // Copied before the erase invalidates `same`. The text stays as first stored, even if the new
    // one is encoded differently.
    usage = expanded(*same);
    usages.erase(same);
  }
  usage.count += weight;
  // A commit that arrives out of order adds its weight but does not move the latest use back.
  usage.last = std::max(usage.last, at);
  for (const std::uint32_t contextKey : keys) {
    // A key that occurs twice in one context is stored once with both weights: the left text
    // "abab" holds the pair a, b twice, so a typed commit adds 2 to it.
    const auto known = std::find(usage.keys.begin(), usage.keys.end(), contextKey);
    if (known != usage.keys.end()) {
      usage.weights[static_cast<std::size_t>(known - usage.keys.begin())] +=
          static_cast<float>(weight);
    } else {
      usage.keys.push_back(contextKey);
      usage.weights.push_back(static_cast<float>(weight));
    }
  }
  if (usage.keys.size() > maxKeys) {
    std::vector<std::size_t> order(usage.keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices rather than values, so that keys and weights are cut alike and stay paired.
    // Ties favour the earlier key: with 32 keys at weight 1, a 33rd at weight 1 is dropped.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return usage.weights[a] > usage.weights[b];
    });
    order.resize(maxKeys);
    std::vector<std::uint32_t> keptKeys;
    std::vector<float> keptWeights;
    for (const std::size_t index : order) {
      keptKeys.push_back(usage.keys[index]);
      keptWeights.push_back(usage.weights[index]);
    }
    usage.keys = std::move(keptKeys);
    usage.weights = std::move(keptWeights);
  }

  // A new list of exactly the size needed: lists are many and short, so no spare room.
  std::vector<CompactUsage> updated;
  updated.reserve(usages.size() + 1);
  // The usage just recorded goes to the front, and the others follow in their old order.
  updated.push_back(compacted(usage));
  std::move(usages.begin(), usages.end(), std::back_inserter(updated));
  if (updated.size() > maxPerReading) {
    // Sorting happens only when the list is too long. Of 13 usages the one with the oldest latest
    // use goes, which may be the one just recorded if its event was old.
    std::stable_sort(updated.begin(), updated.end(), laterFirst);
    updated.resize(maxPerReading);
    updated.shrink_to_fit();
  }
  usages = std::move(updated);
  // The index must see the final list, and the cap relies on the index and the count, so this
  // order is fixed. The cap may erase the entry, so `found` is not used afterwards.
  reindex(found);
  capTotal();
}

void UsageFeatures::absorb(const TypingEvent& event) {
  if (event.undone || event.reading.empty() || event.text.empty()) {
    return;
  }
  // recordUse takes the keys as a span; the temporary vector behind it lives until the call
  // returns.
  recordUse(event.reading, event.text, contextKeys(event.left, event.right), event.at,
            weightOf(event.source));
}

void UsageFeatures::retract(const TypingEvent& event) {
  const auto found = entries_.find(nfcKey(event.reading));
  if (found == entries_.end()) {
    return;
  }
  auto& usages = found->second.usages;
  const auto usage = findText(usages, event.text);
  if (usage == usages.end()) {
    return;
  }
  // Placed after both lookups, so that an unknown reading or text leaves the index as it was, and
  // before the first change to the usages.
  unindex(found);
  const double weight = weightOf(event.source);
  Usage lowered = expanded(*usage);
  lowered.count -= weight;
  for (const std::uint32_t contextKey : contextKeys(event.left, event.right)) {
    const auto known = std::find(lowered.keys.begin(), lowered.keys.end(), contextKey);
    const auto index = static_cast<std::size_t>(known - lowered.keys.begin());
    if (known != lowered.keys.end() && index < lowered.weights.size()) {
      // Floored at zero, since the cut to maxKeys may have dropped a key and a later commit
      // started it afresh: 0.5 less 1 gives 0. The key stays in the list, and scoring skips it.
      lowered.weights[index] = std::max(0.0f, lowered.weights[index] - static_cast<float>(weight));
    }
  }
  // With a typed and an automatic commit the count is 1.5; retracting the typed one leaves 0.5 and
  // the usage stays, retracting both removes it. A usage that stays keeps its latest moment, as
  // earlier ones are not stored.
  if (lowered.count <= forgottenCount) {
    usages.erase(usage);
    usages.shrink_to_fit();
  } else {
    *usage = compacted(lowered);
  }
  reindex(found);
}

void UsageFeatures::seed(std::string_view reading, std::string_view text, std::int64_t count,
                         Moment at) {
  const auto found = entries_.find(nfcKey(reading));
  if (found != entries_.end() &&
      findText(found->second.usages, text) != found->second.usages.end()) {
    return;
  }
  // The count serves directly as the weight, so a seed of 3 equals three typed commits. Without
  // keys the usage scores 0 until a commit adds context.
  recordUse(reading, text, {}, at, static_cast<double>(count));
}

void UsageFeatures::merge(const UsageFeatures& other) {
  const Moment resetAt = std::max(resetAt_, other.resetAt_);

  // Both records' entries by NFC reading, this record's first.
  std::map<std::string, std::vector<const Entry*>> sources;
  // The cast gives both list elements one pointer type. The collected pointers lead into the two
  // records, so entries_ must stay unchanged until the merged map is complete.
  for (const UsageFeatures* record : {static_cast<const UsageFeatures*>(this), &other}) {
    for (const auto& [key, entry] : record->entries_) {
      sources[key].push_back(&entry);
    }
  }

  Entries merged;
  for (const auto& [key, entries] : sources) {
    std::vector<CompactUsage> usages;
    // Runs parallel to `usages`, index for index, so a position found here names the usage to
    // compare.
    std::vector<std::string> textKeys;
    for (const auto* entry : entries) {
      for (const auto& usage : entry->usages) {
        // A usage whose latest use equals the clearing moment is kept.
        if (usage.last < resetAt) {
          continue;
        }
        std::string textKey = nfcKey(usage.text());
        const auto same = std::find(textKeys.begin(), textKeys.end(), textKey);
        if (same == textKeys.end()) {
          usages.push_back(usage);
          textKeys.push_back(std::move(textKey));
        } else if (auto& kept = usages[static_cast<std::size_t>(same - textKeys.begin())];
                   usage.last > kept.last) {
          // The later usage replaces the earlier whole, and counts are not added: 3 uses last seen
          // at moment 100 and 2 at moment 200 give 2. Merging the same copy again therefore does
          // not inflate anything.
          kept = usage;
        }
      }
    }
    if (usages.empty()) {
      continue;
    }
    std::stable_sort(usages.begin(), usages.end(), laterFirst);
    if (usages.size() > maxPerReading) {
      usages.resize(maxPerReading);
    }
    usages.shrink_to_fit();
    // Takes this record's spelling of the reading when it has one, even if all its usages were
    // dropped above.
    merged.emplace(key, Entry{entries.front()->reading, std::move(usages)});
  }

  entries_ = std::move(merged);
  resetAt_ = resetAt;
  // The index and the count still describe the old entries here, and capTotal reads both.
  rebuildIndex();
  capTotal();
}

void UsageFeatures::removeAll(Moment at) {
  entries_.clear();
  byLatest_.clear();
  usageCount_ = 0;
  resetAt_ = at;
}

std::vector<UsageFeatures::ScoredUsage>
UsageFeatures::scored(std::string_view reading, std::span<const std::uint32_t> keys) const {
  const auto* stored = storedUsages(reading);
  if (stored == nullptr) {
    return {};
  }
  std::vector<std::uint32_t> query(keys.begin(), keys.end());
  std::sort(query.begin(), query.end());
  // Duplicates go so that the divisor below counts distinct keys; the sorted order is what
  // binary_search needs.
  query.erase(std::unique(query.begin(), query.end()), query.end());

  std::vector<ScoredUsage> result;
  result.reserve(stored->size());
  for (const auto& usage : *stored) {
    double score = 0;
    if (!query.empty()) {
      for (std::size_t index = 0; index < usage.keyCount(); ++index) {
        const float weight = usage.weight(index);
        if (weight > 0 && std::binary_search(query.begin(), query.end(), usage.key(index))) {
          // With four distinct query keys and matching weights 1 and 3, the score is (ln 2 + ln 4)
          // / 4, about 0.52. The logarithm lets repeated use of one key count for less and less.
          score += std::log1p(static_cast<double>(weight));
        }
      }
      score /= static_cast<double>(query.size());
    }
    result.push_back({expanded(usage), score});
  }
  return result;
}

std::vector<UsageFeatures::Completion> UsageFeatures::completions(std::string_view prefix,
                                                                  std::int64_t limit) const {
  // A limit of zero or less must end here, because the cast to size_t below would turn a negative
  // one into a huge number.
  if (limit <= 0 || graphemeCount(prefix) < minCompletionPrefix) {
    return {};
  }
  const std::string prefixKey = nfcKey(prefix);
  struct Found {
    const Entry* entry;
    const CompactUsage* usage;
    std::size_t met; // position in the walk, which settles full ties
  };
  std::vector<Found> found;
  // The map is sorted by key, so all readings that start with the prefix stand together from
  // lower_bound on, and the first that does not ends the walk.
  for (auto entry = entries_.lower_bound(prefixKey);
       entry != entries_.end() && entry->first.starts_with(prefixKey); ++entry) {
    // Skips the prefix itself, and readings where the prefix ends inside a character, as when a
    // combining mark follows it.
    if (entry->first.size() == prefixKey.size() ||
        !isGraphemeBoundary(entry->first, prefixKey.size()) ||
        TypingEvent::isPredictionReading(entry->first)) {
      continue;
    }
    for (const auto& usage : entry->second.usages) {
      found.push_back({&entry->second, &usage, found.size()});
    }
  }
  // Equal counts and moments stay in the order met: by reading, then stored order.
  const auto taken = std::min(found.size(), static_cast<std::size_t>(limit));
  // Only the first `taken` places are put in order. partial_sort is not stable, so `met` decides
  // full ties.
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(taken), found.end(),
                    [&](const Found& a, const Found& b) {
                      if (a.usage->count != b.usage->count) {
                        return a.usage->count > b.usage->count;
                      }
                      if (a.usage->last != b.usage->last) {
                        return a.usage->last > b.usage->last;
                      }
                      return a.met < b.met;
                    });
  std::vector<Completion> result;
  result.reserve(taken);
  for (std::size_t index = 0; index < taken; ++index) {
    result.push_back({found[index].entry->reading, expanded(*found[index].usage)});
  }
  return result;
}

std::vector<NameHints::Hint> UsageFeatures::nameHints(std::string_view heardReading,
                                                      std::int64_t limit) const {
  if (heardReading.empty() || limit <= 0) {
    return {};
  }
  struct Found {
    std::size_t readingLength;
    const std::string* reading;
    const CompactUsage* usage;
  };
  std::vector<Found> found;
  for (const auto& [key, entry] : entries_) {
    if (TypingEvent::isPredictionReading(entry.reading)) {
      continue;
    }
    std::vector<const CompactUsage*> spelled;
    for (const auto& usage : entry.usages) {
      // A usage that merely repeats its reading says nothing about spelling, so a katakana reading
      // committed as it stands gives no hint.
      if (hasHintCharacter(usage.text()) && !canonicallyEqual(usage.text(), entry.reading)) {
        spelled.push_back(&usage);
      }
    }
    if (spelled.empty()) {
      continue;
    }
    const std::size_t length = graphemeCount(entry.reading);
    if (length < minHintReading || !contains(heardReading, entry.reading)) {
      continue;
    }
    for (const auto* usage : spelled) {
      found.push_back({length, &entry.reading, usage});
    }
  }
  // The walk went in key order, and the stable sort keeps that order for equal lengths and counts.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.readingLength != b.readingLength) {
      return a.readingLength > b.readingLength;
    }
    return a.usage->count > b.usage->count;
  });
  if (found.size() > static_cast<std::size_t>(limit)) {
    found.resize(static_cast<std::size_t>(limit));
  }
  std::vector<NameHints::Hint> hints;
  hints.reserve(found.size());
  for (const auto& hint : found) {
    hints.push_back({*hint.reading, std::string(hint.usage->text())});
  }
  return hints;
}

// The pointer leads into the store and holds only until that reading next changes or is removed.
const std::vector<CompactUsage>* UsageFeatures::storedUsages(std::string_view reading) const {
  const auto found = entries_.find(nfcKey(reading));
  return found == entries_.end() ? nullptr : &found->second.usages;
}

UsageFeatures::UsageList UsageFeatures::usages(std::string_view reading) const {
  const auto* stored = storedUsages(reading);
  if (stored == nullptr) {
    return {};
  }
  std::vector<Usage> values;
  values.reserve(stored->size());
  for (const auto& usage : *stored) {
    values.push_back(expanded(usage));
  }
  return UsageList(std::move(values));
}

UsageFeatures::Usage UsageFeatures::expanded(const CompactUsage& usage) {
  // Filled by position, so the order must follow the members of Usage.
  return {std::string(usage.text()), usage.count, usage.last, usage.keys(), usage.weights()};
}

CompactUsage UsageFeatures::compacted(const Usage& usage) {
  return CompactUsage(usage.text, usage.count, usage.last, usage.keys, usage.weights);
}

std::optional<UsageFeatures::Usage> JsonValue<UsageFeatures::Usage>::read(const Json& json) {
  auto usage = readFields<UsageFeatures::Usage>(json);
  // Scoring pairs keys with weights, and a count that is not finite would spoil every sort.
  if (!usage || !std::isfinite(usage->count) || usage->keys.size() != usage->weights.size()) {
    return std::nullopt;
  }
  return usage;
}

std::optional<UsageFeatures> JsonValue<UsageFeatures>::read(const Json& json) {
  auto stored = readFields<StoredFeatures>(json);
  if (!stored) {
    return std::nullopt;
  }
  UsageFeatures features;
  for (auto& [reading, usages] : stored->entries) {
    std::vector<CompactUsage> compact;
    compact.reserve(usages.size());
    for (const auto& usage : usages) {
      compact.push_back(UsageFeatures::compacted(usage));
    }
    // Entries are stored under the written reading but keyed here by the NFC form, so two stored
    // readings can meet on one key; the second emplace then fails and the whole record is refused.
    if (!features.entries_
             .emplace(nfcKey(reading), UsageFeatures::Entry{reading, std::move(compact)})
             .second) {
      return std::nullopt;
    }
  }
  features.resetAt_ = stored->resetAt;
  // Neither the index nor the count is stored, so both are derived from the entries.
  features.rebuildIndex();
  return features;
}

Json JsonValue<UsageFeatures>::write(const UsageFeatures& features) {
  StoredFeatures stored{{}, features.resetAt_};
  for (const auto& [key, entry] : features.entries_) {
    std::vector<UsageFeatures::Usage> usages;
    usages.reserve(entry.usages.size());
    for (const auto& usage : entry.usages) {
      usages.push_back(UsageFeatures::expanded(usage));
    }
    // No entry is lost here: equal written readings would have had equal NFC keys and so been one
    // entry.
    stored.entries.emplace(entry.reading, std::move(usages));
  }
  return writeFields(stored);
}

} // namespace tessel
