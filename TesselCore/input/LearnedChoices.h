#pragma once
// The conversions the user committed most recently for each reading, put at the head of the
// candidate list the next time the reading is converted. At most three choices per reading and
// 3,000 readings; the readings chosen least recently go first. Readings are looked up by their
// NFC form and kept as first recorded. A value type; the host stores its JSON form.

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
#include "TesselCore/input/ConversionCandidate.h"

namespace tessel {

class LearnedChoices {
public:
  struct Item {
    std::string text;       // the committed conversion
    std::int64_t count = 1; // commits of it for this reading, saturating
    Moment last;            // the latest commit

    bool operator==(const Item&) const = default;
  };

  // One reading, as first recorded, and its choices, most recently chosen first.
  struct Entry {
    std::string reading;
    std::vector<Item> items;

    bool operator==(const Entry&) const = default;
  };

  static constexpr std::size_t maxReadings = 3000;
  static constexpr std::size_t maxPerReading = 3;

  LearnedChoices() = default;

  // Remembers that the text was committed for the reading at `now`: it moves to the front of the
  // reading's choices (count + 1) or enters there (count 1); the fourth falls off. Beyond
  // maxReadings the readings whose latest choice is oldest are forgotten (equal moments in the
  // order of their readings). An empty reading or text, or a moment that is not a finite
  // number, changes nothing.
  void record(std::string_view reading, std::string_view text, Moment now);

  // The candidates with the reading's remembered choices first, most recent first, each once:
  // a whole-reading candidate with that text moves there, or one is made (engineIndex
  // notFromEngine); every other candidate with a remembered text is dropped. Unchanged for a
  // reading with no choices.
  std::vector<ConversionCandidate> apply(std::vector<ConversionCandidate> candidates,
                                         std::string_view reading) const;

  void removeAll();
  bool isEmpty() const { return entries_.empty(); }

  // Every remembered reading, keyed by its NFC form.
  const std::map<std::string, Entry>& entries() const { return entries_; }
  // The reading's choices, most recent first; empty when none are remembered.
  std::span<const Item> items(std::string_view reading) const;

  bool operator==(const LearnedChoices& other) const { return entries_ == other.entries_; }

private:
  friend struct JsonValue<LearnedChoices>;

  using Latest = std::pair<Moment, std::string>; // the first item's moment, the NFC reading

  static Latest latestOf(const std::string& key, const Entry& entry);
  void prune();

  std::map<std::string, Entry> entries_;
  // Every reading by its latest choice, so that pruning at the cap finds the oldest at once.
  std::set<Latest> byLatest_;
};

template <>
inline constexpr auto jsonFields<LearnedChoices::Item> =
    std::tuple{field("text", &LearnedChoices::Item::text),
               field("count", &LearnedChoices::Item::count),
               field("last", &LearnedChoices::Item::last)};

// JSON: {"items": {reading: [item, ...]}}, every member required. Two readings with the same
// NFC form fail the record, as the record itself never writes them.
template <> struct JsonValue<LearnedChoices> {
  static std::optional<LearnedChoices> read(const Json& json);
  static Json write(const LearnedChoices& choices);
};

} // namespace tessel
