#pragma once
// What the user commits, learned: for each committed text the texts committed right after it
// (its follows), and longer words with their readings, so that the keyboard can offer what
// usually comes next and complete frequent words. A value record with pure rules and no file;
// the host stores it as JSON. Every moment comes from the caller; nothing expires by age, and
// old entries leave only when a limit is exceeded.
//
// Texts compare by canonical equivalence: the keys of `pairs` are ordered and matched by their
// NFC forms, each stored as first given.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Json.h"
#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/Moment.h"
#include "TesselCore/words/PhraseCompletion.h"

namespace tessel {

class PhraseMemory {
public:
  // A text committed right after a key.
  struct Follow {
    std::string text;
    // How often it followed the key.
    std::int64_t count = 0;
    // The latest time it followed.
    Moment last;

    bool operator==(const Follow&) const = default;
  };

  // A reading committed with a text.
  struct Word {
    std::string reading;
    std::string text;
    // How often the pair was committed.
    std::int64_t count = 0;
    // The latest commit.
    Moment last;

    bool operator==(const Word&) const = default;
  };

  // From a committed text to the texts committed right after it, in follow order: larger count
  // first, then the later `last`, else as they were.
  using Pairs = std::map<std::string, std::vector<Follow>, CanonicalLess>;

  // Most keys in `pairs` after a record.
  static constexpr std::size_t maxPairs = 2000;
  // Most follows kept per key.
  static constexpr std::size_t maxFollows = 5;
  // Most entries in `words` after a learned word.
  static constexpr std::size_t maxWords = 1000;
  // Follows returned by next().
  static constexpr std::size_t shown = 3;
  // Fewest characters of a reading for a learned word.
  static constexpr std::size_t minWordLength = 4;
  // Most completions returned by candidates().
  static constexpr std::size_t maxCompletions = 2;

  // An empty memory.
  PhraseMemory() = default;

  const Pairs& pairs() const { return pairs_; }
  const std::vector<Word>& words() const { return words_; }
  bool isEmpty() const { return pairs_.empty() && words_.empty(); }

  // Learns a commit: counts `text` as a follow of `previous` (when both are learnable), keeps
  // that key's five best follows and at most 2000 keys (dropping the key whose newest follow
  // is the oldest), then learns the word as rememberWord does. A text that is not learnable
  // teaches nothing at all.
  void record(std::string_view reading, std::string_view text,
              std::optional<std::string_view> previous, Moment now);

  // Learns a reading of 4 or more characters with a learnable text: raises its count and
  // last use, or appends it; beyond 1000 words the least recently used goes.
  void rememberWord(std::string_view reading, std::string_view text, Moment now);

  // The texts of the first three follows stored under `previous`; empty for a text never
  // recorded.
  std::vector<std::string> next(std::string_view previous) const;

  // For a prefix of 2 or more characters, the two best words committed at least twice whose
  // longer reading starts with the prefix's clusters, by count, then recency.
  std::vector<PhraseCompletion> candidates(std::string_view prefix) const;

  // Forgets everything.
  void removeAll();

  // Whether a text may be learned: not empty, not made only of emoji, and without ASCII
  // letters, ASCII digits or full-width digits.
  static bool isLearnable(std::string_view text);

  // Reads and writes the private members.
  friend struct JsonValue<PhraseMemory>;

  // Keys compare byte for byte here: a memory equals only one with the same spellings.
  bool operator==(const PhraseMemory&) const = default;

private:
  Pairs pairs_;
  std::vector<Word> words_;
};

// The JSON form: {"pairs": {key: [follow]}, "words": [word]}, every member required, counts
// integers, moments numbers of seconds since 2001. Anything missing or of the wrong type fails
// the whole record.
template <> struct JsonValue<PhraseMemory> {
  static std::optional<PhraseMemory> read(const Json& json);
  static Json write(const PhraseMemory& memory);
};

template <>
inline constexpr auto jsonFields<PhraseMemory::Follow> =
    std::tuple{field("text", &PhraseMemory::Follow::text),
               field("count", &PhraseMemory::Follow::count),
               field("last", &PhraseMemory::Follow::last)};

template <>
inline constexpr auto jsonFields<PhraseMemory::Word> =
    std::tuple{field("reading", &PhraseMemory::Word::reading),
               field("text", &PhraseMemory::Word::text), field("count", &PhraseMemory::Word::count),
               field("last", &PhraseMemory::Word::last)};

} // namespace tessel
