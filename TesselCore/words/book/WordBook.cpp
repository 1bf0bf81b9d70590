/*
 * Edits the word list and the learning state tied to it. Incoming texts are trimmed and readings
 * normalised before they are compared, and comparison goes through NFC forms, so two spellings of
 * one character count as the same. Registering a word also clears proposals for its text, which
 * keeps the candidates from offering what the book already holds. New words and dismissed pairs
 * enter at the front, so cutting a list to its limit drops the oldest from the end.
 */
#include "TesselCore/words/book/WordBook.h"

#include <algorithm>
#include <set>

#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/Scalars.h"

namespace tessel {
namespace {

// Two absent values are equal; an absent one differs from an empty string.
bool sameOptional(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a.has_value() == b.has_value() && (!a || canonicallyEqual(*a, *b));
}

// Whether a stored text is canonically equal to a text already in NFC. Stored texts are nearly
// always in NFC already, so this compares without a copy.
bool equalsNfc(std::string_view stored, std::string_view nfcText) {
  std::string storage;
  return nfcView(stored, storage) == nfcText;
}

// A word with both parts canonically equal to the NFC text and reading.
auto hasPair(std::string nfcText, std::string nfcReading) {
  // The predicate owns its strings, as callers pass temporaries that are gone by the time it runs.
  return [nfcText = std::move(nfcText),
          nfcReading = std::move(nfcReading)](const WordBook::Word& word) {
    return equalsNfc(word.text, nfcText) && equalsNfc(word.reading, nfcReading);
  };
}

void removeCandidatesWithText(std::vector<WordBook::Candidate>& candidates,
                              std::string_view nfcText) {
  std::erase_if(candidates, [nfcText](const WordBook::Candidate& candidate) {
    return equalsNfc(candidate.text, nfcText);
  });
}

std::string trimmed(std::string_view text) {
  return std::string(trimmedWhitespaceAndNewlines(text));
}

} // namespace

bool WordBook::Word::operator==(const Word& other) const {
  return canonicallyEqual(text, other.text) && canonicallyEqual(reading, other.reading) &&
         added == other.added && sameOptional(batch, other.batch);
}

bool WordBook::Candidate::operator==(const Candidate& other) const {
  return canonicallyEqual(text, other.text) && canonicallyEqual(reading, other.reading) &&
         source == other.source && count == other.count && last == other.last;
}

bool WordBook::operator==(const WordBook& other) const {
  // Both pick maps are ordered by the NFC forms of their keys, so equal maps walk in step.
  const bool samePicks =
      std::equal(picks.begin(), picks.end(), other.picks.begin(), other.picks.end(),
                 [](const auto& a, const auto& b) {
                   return a.second == b.second && canonicallyEqual(a.first, b.first);
                 });
  // These are vectors, so the same pairs in a different order make the books unequal. The
  // four-iterator form also compares the lengths.
  const bool sameDismissed =
      std::equal(dismissed.begin(), dismissed.end(), other.dismissed.begin(), other.dismissed.end(),
                 [](const std::string& a, const std::string& b) { return canonicallyEqual(a, b); });
  return words == other.words && candidates == other.candidates && samePicks && sameDismissed &&
         collectVoice == other.collectVoice && collectTyped == other.collectTyped &&
         sameOptional(lastBatch, other.lastBatch);
}

std::string WordBook::pairKey(std::string_view reading, std::string_view text) {
  std::string key;
  key.reserve(reading.size() + 1 + text.size());
  key.append(reading).append(1, '\t').append(text);
  return key;
}

std::string WordBook::normalizedReading(std::string_view reading) {
  auto folded = hiraganaScalars(trimmedWhitespaceAndNewlines(reading));
  // Trimming handled the ends; this removes spaces inside, so "カ レー" becomes "かれー".
  std::erase(folded, U' ');
  return fromScalars(folded);
}

bool WordBook::has(std::string_view text) const {
  const auto nfcText = nfcKey(text);
  return std::any_of(words.begin(), words.end(),
                     [&](const Word& word) { return equalsNfc(word.text, nfcText); });
}

bool WordBook::add(std::string_view text, std::string_view reading, Moment now) {
  auto t = trimmed(text);
  auto r = normalizedReading(reading);
  if (t.empty() || r.empty()) {
    return false;
  }
  const auto nfcText = nfcKey(t);
  // The pair must be new, not the text: one text may be registered under several readings.
  if (std::any_of(words.begin(), words.end(), hasPair(nfcText, nfcKey(r)))) {
    return false;
  }
  // Built before t is moved away below. The leading tab makes the whole text match: "\t彼" ends the
  // key "かれ\t彼" but not one whose text merely ends in 彼.
  const std::string textSuffix = "\t" + t;
  words.insert(words.begin(), Word{std::move(t), std::move(r), now, std::nullopt});
  if (words.size() > maxWords) {
    words.resize(maxWords);
  }
  // Candidates go by text alone, whatever their reading.
  removeCandidatesWithText(candidates, nfcText);
  std::erase_if(picks, [&](const auto& entry) { return hasSuffix(entry.first, textSuffix); });
  return true;
}

bool WordBook::update(const Word& word, std::string_view text, std::string_view reading) {
  auto t = trimmed(text);
  auto r = normalizedReading(reading);
  if (t.empty() || r.empty()) {
    return false;
  }
  // The full comparison applies here, including added and batch, so a copy whose word has since
  // changed is not found.
  const auto found = std::find(words.begin(), words.end(), word);
  if (found == words.end()) {
    return false;
  }
  const auto nfcText = nfcKey(t);
  const auto samePair = hasPair(nfcText, nfcKey(r));
  // Has to precede the duplicate check, which would otherwise find this very word and refuse an
  // edit that changes nothing.
  if (samePair(*found)) {
    return true;
  }
  if (std::any_of(words.begin(), words.end(), samePair)) {
    return false;
  }
  // The word keeps its place, its added moment and its batch.
  found->text = std::move(t);
  found->reading = std::move(r);
  removeCandidatesWithText(candidates, nfcText);
  return true;
}

bool WordBook::addBatch(const std::vector<Row>& rows, std::string_view id, Moment now) {
  // Starts with the pairs in the book and takes in each new row, so one insert catches repeats of
  // both kinds.
  std::set<std::string> keys;
  for (const auto& word : words) {
    keys.insert(nfcKey(pairKey(word.reading, word.text)));
  }
  std::vector<Word> fresh;
  std::set<std::string> freshTexts;
  for (const auto& row : rows) {
    auto t = trimmed(row.text);
    auto r = normalizedReading(row.reading);
    if (t.empty() || r.empty() || !keys.insert(nfcKey(pairKey(r, t))).second) {
      continue;
    }
    // Has to read t before the next line moves it.
    freshTexts.insert(nfcKey(t));
    fresh.push_back(Word{std::move(t), std::move(r), now, std::string(id)});
  }
  // Checked before the book is touched, so a refusal leaves it unchanged. Unlike add, a batch
  // never pushes out old words: 4990 words and 11 new rows make 5001 and are refused.
  if (words.size() + fresh.size() > maxWords) {
    return false;
  }
  words.insert(words.begin(), std::make_move_iterator(fresh.begin()),
               std::make_move_iterator(fresh.end()));
  std::erase_if(candidates, [&](const Candidate& candidate) {
    return freshTexts.contains(nfcKey(candidate.text));
  });
  // Set even when each row was a repeat and no word was added.
  lastBatch = std::string(id);
  return true;
}

// Words added alone have no batch and never match. Candidates that addBatch removed are not
// brought back.
std::size_t WordBook::undoBatch(std::string_view id) {
  const auto nfcId = nfcKey(id);
  const auto removed = std::erase_if(
      words, [&](const Word& word) { return word.batch && equalsNfc(*word.batch, nfcId); });
  if (lastBatch && equalsNfc(*lastBatch, nfcId)) {
    lastBatch.reset();
  }
  return removed;
}

std::size_t WordBook::count(std::string_view batch) const {
  const auto nfcId = nfcKey(batch);
  return static_cast<std::size_t>(std::count_if(words.begin(), words.end(), [&](const Word& word) {
    return word.batch && equalsNfc(*word.batch, nfcId);
  }));
}

void WordBook::remove(const Word& word) {
  // Matches by text and reading, so the added moment and batch play no part, unlike in update.
  std::erase_if(words, hasPair(nfcKey(word.text), nfcKey(word.reading)));
}

// The result of add is ignored: if the pair is already a word, the candidate still leaves the list
// below.
void WordBook::accept(const Candidate& candidate, Moment now) {
  add(candidate.text, candidate.reading, now);
  const auto nfcText = nfcKey(candidate.text);
  const auto nfcReading = nfcKey(candidate.reading);
  std::erase_if(candidates, [&](const Candidate& other) {
    return equalsNfc(other.text, nfcText) && equalsNfc(other.reading, nfcReading);
  });
}

void WordBook::dismiss(const Candidate& candidate) {
  const auto nfcText = nfcKey(candidate.text);
  const auto nfcReading = nfcKey(candidate.reading);
  std::erase_if(candidates, [&](const Candidate& other) {
    return equalsNfc(other.text, nfcText) && equalsNfc(other.reading, nfcReading);
  });
  auto key = pairKey(candidate.reading, candidate.text);
  picks.erase(key);
  const auto nfcPair = nfcKey(key);
  // Dropping an equal key first means that turning a pair down again moves it to the front instead
  // of storing it twice.
  std::erase_if(dismissed, [&](const std::string& stored) { return equalsNfc(stored, nfcPair); });
  dismissed.insert(dismissed.begin(), std::move(key));
  if (dismissed.size() > maxDismissed) {
    dismissed.resize(maxDismissed);
  }
}

void WordBook::clearCandidates() {
  candidates.clear();
  picks.clear();
  dismissed.clear();
}

std::vector<UserLexicon::Entry> WordBook::lexiconEntries() const {
  std::vector<UserLexicon::Entry> entries;
  entries.reserve(words.size());
  for (const auto& word : words) {
    // Entry takes the reading first, while Word declares its text first. As words run newest
    // first, the lexicon offers the newer of two words with the same reading ahead of the older.
    entries.push_back({word.reading, word.text});
  }
  return entries;
}

} // namespace tessel
