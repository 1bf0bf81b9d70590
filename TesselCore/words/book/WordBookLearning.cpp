// Learning, shown candidates, name hints and readings of the word book.

#include <algorithm>
#include <compare>
#include <limits>
#include <set>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/input/ContainsLetter.h"
#include "TesselCore/tokenizer/NameHints.h"
#include "TesselCore/words/book/WordBook.h"

namespace tessel {
namespace {

// Fewest characters of a voice reading, of a typed reading and of a learned text.
constexpr std::size_t minVoiceReading = 2;
// A typed reading needs one character more than a spoken one, so かや can be learned from a voice
// fix but not from picks.
constexpr std::size_t minTypedReading = 3;
constexpr std::size_t minLearnedText = 2;
// Fewest characters of a shown candidate and of a hint's reading.
constexpr std::size_t minShownText = 2;
constexpr std::size_t minHintReading = 2;
// Candidates seen this often are ranked by count before the others.
constexpr std::int64_t strongCount = 2;

// Counts come from stored books too, so they saturate rather than overflow.
std::int64_t incremented(std::int64_t count) {
  return count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
}

// A character that is a number, punctuation or a symbol, by its first scalar.
bool isNumberPunctuationOrSymbol(std::string_view character) {
  const auto all = scalars(character);
  return !all.empty() &&
         (isNumber(all.front()) || isPunctuation(all.front()) || isSymbol(all.front()));
}

// One character outside those classes is enough. "１２" has none and fails, and so does an empty
// reading, since any_of over nothing is false.
bool hasWordCharacter(std::string_view reading) {
  const auto characters = graphemes(reading);
  return std::any_of(characters.begin(), characters.end(),
                     [](std::string_view c) { return !isNumberPunctuationOrSymbol(c); });
}

// strong_order ranks even NaN, so the sort in shownCandidates keeps a valid ordering where a plain
// > could break it.
bool isLater(Moment a, Moment b) {
  return std::is_gt(std::strong_order(a.seconds, b.seconds));
}

} // namespace

// Shared gate of recordVoiceFix and recordPick. Dismissal blocks one pair of reading and text,
// while has and known block the text under any reading. An empty known function refuses nothing,
// and a set one is asked only after the book's own lists have let the pair through.
bool WordBook::canLearn(std::string_view reading, std::string_view text,
                        const KnownTest& known) const {
  const auto nfcPair = nfcKey(pairKey(reading, text));
  std::string storage;
  // Both sides are compared in normalized form, so a key stored with a combining mark still blocks
  // the composed spelling.
  if (std::any_of(dismissed.begin(), dismissed.end(),
                  [&](const std::string& key) { return nfcView(key, storage) == nfcPair; })) {
    return false;
  }
  if (has(text) || (known && known(text))) {
    return false;
  }
  return containsLetter(text) && graphemeCount(text) >= minLearnedText && hasWordCharacter(reading);
}

// Puts the pair at the front, which keeps the list in order of last touch. A repeat keeps its
// first spelling and source. The list may end up over maxCandidates, so callers cut it afterwards.
void WordBook::touchCandidate(std::string_view reading, std::string_view text, std::int64_t n,
                              Source source, Moment now) {
  const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
    return canonicallyEqual(c.text, text) && canonicallyEqual(c.reading, reading);
  });
  Candidate touched;
  if (found != candidates.end()) {
    // Moved out before the erase, which invalidates found.
    touched = std::move(*found);
    candidates.erase(found);
    // Voice fixes and picks count separately, so the larger count wins: a candidate at 5 stays at
    // 5 when its third pick arrives with 3.
    touched.count = std::max(touched.count, n);
    touched.last = now;
  } else {
    touched = Candidate{std::string(text), std::string(reading), source, n, now};
  }
  candidates.insert(candidates.begin(), std::move(touched));
}

// Counts on the candidate itself: a first fix enters with 1 and a repeat adds one. Normalizing
// first makes ペナード and ぺなーど the same pair.
void WordBook::recordVoiceFix(std::string_view reading, std::string_view text,
                              const KnownTest& known, Moment now) {
  const auto r = normalizedReading(reading);
  if (!collectVoice || graphemeCount(r) < minVoiceReading || canonicallyEqual(r, text) ||
      !canLearn(r, text, known)) {
    return;
  }
  const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
    return canonicallyEqual(c.text, text) && canonicallyEqual(c.reading, r);
  });
  // The count must be read here, because touchCandidate rearranges the list and leaves found
  // invalid.
  const std::int64_t n = found == candidates.end() ? 1 : incremented(found->count);
  touchCandidate(r, text, n, Source::voice, now);
  // The cut falls at the back, on the candidates touched longest ago.
  if (candidates.size() > maxCandidates) {
    candidates.resize(maxCandidates);
  }
}

// Counts in picks first and makes a candidate once the count reaches picksToSuggest. A pick that
// was already in first place does not start a counter, but it does raise an existing one.
void WordBook::recordPick(std::string_view reading, std::string_view text, bool wasFirst,
                          const KnownTest& known, Moment now) {
  const auto r = normalizedReading(reading);
  if (!collectTyped || graphemeCount(r) < minTypedReading || canonicallyEqual(r, text)) {
    return;
  }
  const auto key = pairKey(r, text);
  auto counter = picks.find(key);
  if ((wasFirst && counter == picks.end()) || !canLearn(r, text, known)) {
    return;
  }
  std::int64_t n = 1;
  if (counter != picks.end()) {
    n = incremented(counter->second);
    counter->second = n;
  } else {
    picks.emplace(key, n);
  }
  if (picks.size() > maxPicks) {
    // The first smallest counter in key order, so the choice among equals is repeatable.
    const auto smallest =
        std::min_element(picks.begin(), picks.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // The pair just counted is spared even when it is the smallest; otherwise a new pair could be
    // dropped at 1 each time and not build up a count. The map can therefore stay above maxPicks:
    // 300 counters at 5 and a new one at 1 leave 301.
    if (!canonicallyEqual(smallest->first, key)) {
      picks.erase(smallest);
    }
  }
  // The counter is not reset here, so each later pick raises the candidate's count again and moves
  // it back to the front.
  if (n >= picksToSuggest) {
    touchCandidate(r, text, n, Source::typed, now);
  }
  if (candidates.size() > maxCandidates) {
    candidates.resize(maxCandidates);
  }
}

// Returns copies and leaves the stored order alone. Strong candidates go by count, then by latest
// moment; the weak ones follow in order of last touch.
std::vector<WordBook::Candidate> WordBook::shownCandidates() const {
  std::vector<Candidate> strong;
  std::vector<Candidate> weak;
  for (const auto& candidate : candidates) {
    if (graphemeCount(candidate.text) < minShownText) {
      continue;
    }
    (candidate.count >= strongCount ? strong : weak).push_back(candidate);
  }
  std::stable_sort(strong.begin(), strong.end(), [](const Candidate& a, const Candidate& b) {
    if (a.count != b.count) {
      return a.count > b.count;
    }
    return isLater(a.last, b.last);
  });
  // Joined before the cut, so weak candidates fill only the room that strong ones leave.
  strong.insert(strong.end(), weak.begin(), weak.end());
  if (strong.size() > maxShown) {
    strong.resize(maxShown);
  }
  return strong;
}

// Finds words whose reading occurs inside heardReading. That reading is used as given, so it must
// already be in the hiragana form of the stored readings.
std::vector<NameHints::Hint> WordBook::hints(std::string_view heardReading,
                                             std::size_t limit) const {
  if (heardReading.empty()) {
    return {};
  }
  // Points into words, which stays unchanged during the call. The length is kept so that sorting
  // need not count characters again.
  struct Match {
    const Word* word;
    std::size_t readingLength;
  };
  std::vector<Match> matches;
  for (const auto& word : words) {
    const auto length = graphemeCount(word.reading);
    if (length >= minHintReading && contains(heardReading, word.reading) &&
        !canonicallyEqual(word.reading, word.text)) {
      matches.push_back({&word, length});
    }
  }
  // Stable, so readings of equal length keep the order of the word list.
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    return a.readingLength > b.readingLength;
  });
  std::vector<NameHints::Hint> result;
  std::set<std::string> texts;
  for (const auto& match : matches) {
    if (result.size() >= limit) {
      break;
    }
    // Duplicates are dropped after sorting, so a text with several matching readings keeps the
    // longest.
    if (texts.insert(nfcKey(match.word->text)).second) {
      result.push_back({match.word->reading, match.word->text});
    }
  }
  return result;
}

// Takes words from the front without the filters of hints, so one text can appear twice under two
// readings.
std::vector<std::string> WordBook::spokenHints(std::size_t limit) const {
  std::vector<std::string> texts;
  for (std::size_t index = 0; index < words.size() && index < limit; ++index) {
    texts.push_back(words[index].text);
  }
  return texts;
}

// All or nothing: one token without a reading makes the result empty, so "東京3" gives no reading
// rather than a partial one.
std::string WordBook::reading(std::string_view word) {
  const auto t = trimmedWhitespaceAndNewlines(word);
  if (t.empty()) {
    return {};
  }
  const auto tokens = NameHints::tokens(t);
  if (tokens.empty()) {
    return {};
  }
  std::string joined;
  for (const auto& token : tokens) {
    // A token of white space alone may lack a reading; it adds nothing and does not spoil the
    // rest.
    if (token.reading.empty() && !trimmedWhitespaceAndNewlines(token.surface).empty()) {
      return {};
    }
    joined += token.reading;
  }
  return normalizedReading(joined);
}

// Unlike reading, skips what cannot be read: "東京でABCを" gives とうきょうでを.
std::string WordBook::readingOfSentence(std::string_view sentence) {
  std::string joined;
  for (const auto& token : NameHints::tokens(sentence)) {
    joined += token.reading;
  }
  return joined;
}

} // namespace tessel
