#pragma once
// The user's own dictionary: registered words (by hand, imported in batches or picked from a
// text) and the learning state from which new words are proposed (candidates, typed pick
// counters and the proposals the user turned down). A value record: every operation works on
// the caller's copy, takes the current moment as `now` and touches no file or clock.
//
// Texts compare by canonical equivalence throughout. Pair keys (reading, tab, text) are matched
// by their NFC forms and stored as given; `picks` is ordered by the NFC forms of its keys.

#include <cstddef>
#include <cstdint>
#include <functional>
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
#include "TesselCore/base/NameHint.h"
#include "TesselCore/base/RawEnum.h"
#include "TesselCore/words/UserLexicon.h"

namespace tessel {

struct WordBook {
  enum class Source { voice, typed, shared };

  struct Word {
    std::string text;
    std::string reading; // normalised (normalizedReading)
    Moment added;
    std::optional<std::string> batch; // the batch that added it; absent when added alone

    // Texts, readings and batch ids compare canonically.
    bool operator==(const Word& other) const;
  };

  // Proposed for registration; made only by learning and by decoding.
  struct Candidate {
    std::string text;
    std::string reading; // normalised
    Source source = Source::voice;
    std::int64_t count = 0;
    Moment last;

    bool operator==(const Candidate& other) const;
  };

  // A row of addBatch.
  struct Row {
    std::string text;
    std::string reading;
  };

  // True when a text is known elsewhere and need not be learned or proposed. An empty
  // function answers false.
  using KnownTest = std::function<bool(std::string_view text)>;

  using Picks = std::map<std::string, std::int64_t, CanonicalLess>;

  static constexpr std::size_t maxWords = 5000;
  static constexpr std::size_t maxCandidates = 200;
  static constexpr std::size_t maxPicks = 300;
  static constexpr std::size_t maxDismissed = 500;
  static constexpr std::int64_t picksToSuggest = 3;
  static constexpr std::size_t maxShown = 10;

  std::vector<Word> words;            // newest first
  std::vector<Candidate> candidates;  // most recently touched first
  Picks picks;                        // pick counters by pair key
  std::vector<std::string> dismissed; // pair keys turned down, most recent first
  bool collectVoice = true;
  bool collectTyped = true;
  std::optional<std::string> lastBatch;

  // Reading first, then a tab, then the text.
  static std::string pairKey(std::string_view reading, std::string_view text);

  // The reading trimmed of white space and newlines (U+3000 included), its katakana
  // U+30A1..U+30F6 turned into hiragana, and every ASCII space removed. Nothing else changes.
  static std::string normalizedReading(std::string_view reading);

  // True when some word's text equals the text (not trimmed or normalised).
  bool has(std::string_view text) const;

  // Adds the trimmed text with the normalised reading at the front, keeps the 5000 newest
  // words, and forgets the candidates and pick counters of that text. False, unchanged, for an
  // empty text or reading or a word already there.
  bool add(std::string_view text, std::string_view reading, Moment now);

  // Gives the first word equal to `word` the trimmed text and normalised reading, in place.
  // True when the book now holds it; false for an empty part, a missing word, or a change that
  // would duplicate another word.
  bool update(const Word& word, std::string_view text, std::string_view reading);

  // Adds the new rows (trimmed and normalised, repeats skipped) as words of batch `id`, first
  // row first, and sets lastBatch. False, unchanged, when the book would exceed 5000 words.
  bool addBatch(const std::vector<Row>& rows, std::string_view id, Moment now);

  // Removes the words of the batch; clears lastBatch when it names it. The number removed.
  std::size_t undoBatch(std::string_view id);

  // The number of words of the batch.
  std::size_t count(std::string_view batch) const;

  // Removes every word with the word's text and reading.
  void remove(const Word& word);

  // Registers the candidate as a word and removes it from the candidates.
  void accept(const Candidate& candidate, Moment now);

  // Removes the candidate and its pick counter and remembers its pair as turned down.
  void dismiss(const Candidate& candidate);

  // Forgets candidates, pick counters and dismissed pairs.
  void clearCandidates();

  // The words as user-lexicon entries, in word order.
  std::vector<UserLexicon::Entry> lexiconEntries() const;

  // Learning (WordBookLearning.cpp).

  // Learns a voice correction: the heard reading was to be written as `text`.
  void recordVoiceFix(std::string_view reading, std::string_view text, const KnownTest& known,
                      Moment now);

  // Learns a typed pick of `text` for `reading`; `wasFirst` when it was the engine's first
  // candidate. A pair becomes a candidate on its third pick.
  void recordPick(std::string_view reading, std::string_view text, bool wasFirst,
                  const KnownTest& known, Moment now);

  // At most 10 candidates of two or more characters to show: those seen twice or more by
  // count and recency, then the others in list order.
  std::vector<Candidate> shownCandidates() const;

  // Words whose reading (two or more characters, not equal to the text) occurs in the heard
  // reading, longest reading first, one per text, at most `limit`.
  std::vector<NameHints::Hint> hints(std::string_view heardReading, std::size_t limit) const;

  // The texts of the `limit` newest words.
  std::vector<std::string> spokenHints(std::size_t limit) const;

  // The hiragana reading of a word by the tokenizer; empty when some part of it has no
  // reading (Latin letters, digits, punctuation) or the tokenizer cannot start.
  static std::string reading(std::string_view word);

  // The token readings of a sentence joined; parts without a reading add nothing.
  static std::string readingOfSentence(std::string_view sentence);

  // All seven members; words and candidates in order, picks and dismissed keys canonically.
  bool operator==(const WordBook& other) const;

private:
  bool canLearn(std::string_view reading, std::string_view text, const KnownTest& known) const;
  // Moves the candidate of the pair to the front with count max(count, n), or inserts a new
  // one, then cuts the list to maxCandidates.
  void touchCandidate(std::string_view reading, std::string_view text, std::int64_t n,
                      Source source, Moment now);
};

template <>
inline constexpr auto
    rawCases<WordBook::Source> = rawTable<WordBook::Source>({{WordBook::Source::voice, "voice"},
                                                             {WordBook::Source::typed, "typed"},
                                                             {WordBook::Source::shared, "shared"}});

template <>
inline constexpr auto jsonFields<WordBook::Word> =
    std::tuple{field("text", &WordBook::Word::text), field("reading", &WordBook::Word::reading),
               field("added", &WordBook::Word::added), field("batch", &WordBook::Word::batch)};

template <>
inline constexpr auto jsonFields<WordBook::Candidate> = std::tuple{
    field("text", &WordBook::Candidate::text), field("reading", &WordBook::Candidate::reading),
    field("source", &WordBook::Candidate::source), field("count", &WordBook::Candidate::count),
    field("last", &WordBook::Candidate::last)};

// The book's JSON form reads tolerantly, member by member: only a value that is not an object
// fails; a member that is missing, null or does not read (an array with one malformed element
// included) keeps its default. Words and candidates read strictly.
template <>
inline constexpr auto jsonFields<WordBook> =
    std::tuple{field("words", &WordBook::words),
               field("candidates", &WordBook::candidates),
               field("picks", &WordBook::picks),
               field("dismissed", &WordBook::dismissed),
               field("collectVoice", &WordBook::collectVoice),
               field("collectTyped", &WordBook::collectTyped),
               field("lastBatch", &WordBook::lastBatch)};
template <> inline constexpr FieldReading fieldReading<WordBook> = FieldReading::lenient;

} // namespace tessel
