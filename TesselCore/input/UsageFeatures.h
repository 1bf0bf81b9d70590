#pragma once
// What the keyboard learns from the user's commits: for each reading the texts chosen for it,
// how often (weighted) and how recently, and the characters around them as context keys
// (32-bit hashes of character pairs) with weights. At most 12 usages per reading, 32 keys per
// usage and 20,000 usages in all. Scores usages against a context, completes longer readings
// from a prefix and gives spelling hints for the voice clean-up. Readings are looked up by
// their NFC form and kept as first given. A value type; the host stores its JSON form.
//
// Usages are held compactly (CompactUsage: one block per usage for its text, keys and weights)
// and handed out as Usage values, copied out of that store.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/Moment.h"
#include "TesselCore/base/NameHint.h"
#include "TesselCore/input/CompactUsage.h"
#include "TesselCore/input/TypingEvent.h"

namespace tessel {

class UsageFeaturesReader;

class UsageFeatures {
public:
  struct Usage {
    std::string text;                // a text committed for the reading
    double count = 0;                // accumulated weight of its commits
    Moment last;                     // its latest commit
    std::vector<std::uint32_t> keys; // context keys seen with it, no two equal
    std::vector<float> weights;      // each key's accumulated weight, index for index

    bool operator==(const Usage&) const = default;
  };

  // One reading, as first given, and its usages.
  struct Entry {
    std::string reading;
    std::vector<CompactUsage> usages;

    bool operator==(const Entry&) const = default;
  };

  // A reading's usages copied out of the store. Indexing gives a value (which a reference may
  // hold on to); the list reads as a span for as long as it lives.
  class UsageList {
  public:
    UsageList() = default;
    explicit UsageList(std::vector<Usage> usages) : usages_(std::move(usages)) {}
    std::size_t size() const { return usages_.size(); }
    bool empty() const { return usages_.empty(); }
    Usage operator[](std::size_t index) const { return usages_[index]; }
    auto begin() const { return usages_.begin(); }
    auto end() const { return usages_.end(); }
    // A view of a list the caller keeps; a temporary list would leave the view dangling.
    operator std::span<const Usage>() const& { return usages_; }
    operator std::span<const Usage>() const&& = delete;

  private:
    std::vector<Usage> usages_;
  };

  struct ScoredUsage {
    Usage usage;
    double score = 0;
  };

  // A usage of a longer reading that a prefix completes.
  struct Completion {
    std::string reading;
    Usage usage;
  };

  static constexpr std::size_t maxPerReading = 12;
  static constexpr std::size_t maxKeys = 32;
  static constexpr std::int64_t maxUsages = 20000;
  static constexpr double typedWeight = 1.0;
  static constexpr double aiPlacedWeight = 0.5;
  // A retracted usage whose count falls to this or below is removed.
  static constexpr double forgottenCount = 0.01;
  // Characters of the context windows on either side of the word.
  static constexpr std::size_t leftWindow = 12;
  static constexpr std::size_t rightWindow = 6;
  // Shortest prefix that is completed, and shortest reading that gives name hints.
  static constexpr std::size_t minCompletionPrefix = 2;
  static constexpr std::size_t minHintReading = 3;

  UsageFeatures() = default;

  // The context keys of the text before and after a word: an "L" key for each pair of
  // neighbouring characters in the left window, an "E" key of its last character, an "R" key
  // for each pair in the right window and an "S" key of its first character, in that order.
  // The windows are the last 12 characters after the last sentence end on the left and the
  // first 6 before the first one on the right. Each key is FNV-1a over the scalars of
  // "pennard1", the tag letter and the two characters (a space standing in for the word).
  static std::vector<std::uint32_t> contextKeys(std::string_view left, std::string_view right);

  // Learns from a commit: weight 1 when typed, 0.5 when placed automatically. An undone event,
  // one with an empty reading or text, or one whose moment is not a finite number teaches
  // nothing.
  void absorb(const TypingEvent& event);
  // Takes back what absorbing the event taught, undone or not; a usage whose count falls to
  // forgottenCount or below goes, and a reading left without usages with it.
  void retract(const TypingEvent& event);
  // Adds a usage without context, unless the reading has one with that text already (or the
  // moment is not a finite number).
  void seed(std::string_view reading, std::string_view text, std::int64_t count, Moment at);
  // Joins a copy kept elsewhere: the later clearing wins and drops what was used before it; of
  // two usages with one text the later stays unchanged (the first met on equal moments).
  void merge(const UsageFeatures& other);
  // Forgets every usage and remembers the moment, so that a merge drops what is older.
  void removeAll(Moment at);

  // Every usage of the reading with its score against the keys: the sum of ln(1 + weight) over
  // its keys with a positive weight that are among the distinct query keys, divided by their
  // number (0 with no query keys). In stored order; empty for an unknown reading.
  std::vector<ScoredUsage> scored(std::string_view reading,
                                  std::span<const std::uint32_t> keys) const;
  // Usages of readings longer than a prefix of at least two characters that start with it (and
  // not with the prediction mark), highest count first, then latest, then by reading; at most
  // `limit`.
  std::vector<Completion> completions(std::string_view prefix, std::int64_t limit) const;
  // Spellings of readings of at least three characters heard within `heardReading`: usages whose
  // text differs from the reading and holds a Latin letter (U+0041 to U+007A) or a katakana
  // (U+30A1 to U+30FA). Longest reading first, then highest count, then by reading; at most
  // `limit`.
  std::vector<NameHints::Hint> nameHints(std::string_view heardReading, std::int64_t limit) const;

  // The number of usages over all readings.
  std::int64_t usageCount() const { return usageCount_; }
  bool isEmpty() const { return entries_.empty(); }
  Moment resetAt() const { return resetAt_; }
  // Every reading, keyed by its NFC form.
  const std::map<std::string, Entry>& entries() const { return entries_; }
  // The reading's usages; empty for an unknown reading.
  UsageList usages(std::string_view reading) const;
  // The usage as a value, and a value as a stored usage.
  static Usage expanded(const CompactUsage& usage);
  static CompactUsage compacted(const Usage& usage);

  bool operator==(const UsageFeatures& other) const {
    return entries_ == other.entries_ && resetAt_ == other.resetAt_;
  }

private:
  friend struct JsonValue<UsageFeatures>;
  friend class UsageFeaturesReader;

  using Entries = std::map<std::string, Entry>;
  using Latest = std::pair<Moment, std::string>; // a reading's latest use, its NFC form

  static Latest latestOf(const std::string& key, const Entry& entry);
  // The stored usages of a reading; null for an unknown reading.
  const std::vector<CompactUsage>* storedUsages(std::string_view reading) const;
  void recordUse(std::string_view reading, std::string_view text,
                 std::span<const std::uint32_t> keys, Moment at, double weight);
  // Takes an entry out of the index and the usage count before it changes, and puts it back
  // after (removing it when it has no usage left).
  void unindex(Entries::iterator found);
  void reindex(Entries::iterator found);
  void rebuildIndex();
  // Removes whole readings, oldest latest use first, down to maxUsages.
  void capTotal();

  Entries entries_;
  Moment resetAt_ = Moment::distantPast();
  std::int64_t usageCount_ = 0;
  // Every reading by its latest use, so that the cap finds the oldest at once.
  std::set<Latest> byLatest_;
};

template <>
inline constexpr auto jsonFields<UsageFeatures::Usage> = std::tuple{
    field("text", &UsageFeatures::Usage::text),       field("count", &UsageFeatures::Usage::count),
    field("last", &UsageFeatures::Usage::last),       field("keys", &UsageFeatures::Usage::keys),
    field("weights", &UsageFeatures::Usage::weights),
};

// JSON: every member required; keys are 32-bit unsigned integers and weights 32-bit floats. A
// count that is not finite, or keys and weights of different lengths, fail the usage.
template <> struct JsonValue<UsageFeatures::Usage> {
  static std::optional<UsageFeatures::Usage> read(const Json& json);
  static Json write(const UsageFeatures::Usage& usage) { return writeFields(usage); }
};

// JSON: {"entries": {reading: [usage, ...]}, "resetAt": moment}, both required. Two readings
// with the same NFC form fail the record, as the record itself never writes them.
template <> struct JsonValue<UsageFeatures> {
  static std::optional<UsageFeatures> read(const Json& json);
  static Json write(const UsageFeatures& features);
};

// The JSON text, written straight from the record: the same bytes as serializeJson of the
// document that JsonValue writes, without building that document.
template <> std::optional<std::string> encodeJson(const UsageFeatures& features);
// Reads the JSON text straight into the record: accepts and refuses what parseJson and
// JsonValue accept and refuse, without building the document.
template <> std::optional<UsageFeatures> decodeJson(std::string_view text);

} // namespace tessel
