/*
 * Learns from commits in two structures: record counts a text as a follow of the one before it and
 * then hands it to rememberWord, which counts the reading with its text. next reads the follows
 * and candidates reads the words. Ranking happens at different times: record leaves each follow
 * list it touches sorted, so next only takes its front, while words stay in the order learned and
 * candidates sorts its matches on every call. isLearnable guards both ways in.
 */
#include "TesselCore/words/PhraseMemory.h"

#include <algorithm>
#include <compare>
#include <limits>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/words/EmojiCharacter.h"

namespace tessel {
namespace {

// Both members of the JSON form, read and written through one field table.
struct StoredMemory {
  PhraseMemory::Pairs pairs;
  std::vector<PhraseMemory::Word> words;
};

} // namespace

// A specialization must stand in a namespace that encloses its template, so the unnamed namespace
// is closed for it and reopened after. It also has to come before read and write use the table.
template <>
inline constexpr auto jsonFields<StoredMemory> =
    std::tuple{field("pairs", &StoredMemory::pairs), field("words", &StoredMemory::words)};

namespace {

// Moments in a total order, so that sorts stay well defined whatever a decoded record holds.
bool isLater(Moment a, Moment b) {
  return std::strong_order(a.seconds, b.seconds) > 0;
}

// Follow and word order: larger count first, then the later last use.
template <class Entry> bool ranksBefore(const Entry& a, const Entry& b) {
  if (a.count != b.count) {
    return a.count > b.count;
  }
  return isLater(a.last, b.last);
}

// Counts come from stored records too, so they saturate rather than overflow.
std::int64_t incremented(std::int64_t count) {
  return count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
}

bool isFullWidthDigit(char32_t scalar) {
  return scalar >= U'\uFF10' && scalar <= U'\uFF19';
}

// The newest `last` of a follow list; absent (earlier than any moment) for an empty list.
std::optional<Moment> newestFollow(const std::vector<PhraseMemory::Follow>& follows) {
  std::optional<Moment> newest;
  for (const auto& follow : follows) {
    if (!newest || isLater(follow.last, *newest)) {
      newest = follow.last;
    }
  }
  return newest;
}

// Whether a key's newest follow is older than another's; an empty list is the oldest.
bool isStaler(const std::optional<Moment>& a, const std::optional<Moment>& b) {
  if (!a || !b) {
    // Two empty lists tie, so neither counts as staler than the other.
    return !a && b;
  }
  return isLater(*b, *a);
}

} // namespace

void PhraseMemory::record(std::string_view reading, std::string_view text,
                          std::optional<std::string_view> previous, Moment now) {
  if (!isLearnable(text)) {
    return;
  }
  // An unlearnable previous text only skips the pair; the word is still learned below.
  if (previous && isLearnable(*previous)) {
    auto key = pairs_.find(*previous);
    if (key == pairs_.end()) {
      key = pairs_.emplace(std::string(*previous), std::vector<Follow>{}).first;
    }
    auto& follows = key->second;
    const auto same = std::find_if(follows.begin(), follows.end(), [&](const Follow& follow) {
      return canonicallyEqual(follow.text, text);
    });
    if (same != follows.end()) {
      same->count = incremented(same->count);
      same->last = now;
    } else {
      follows.push_back({std::string(text), 1, now});
    }
    // The sort must come before the cut, which drops the tail. With counts 3, 2, 1, 1, 1 and a new
    // follow with count 1 and the latest moment, the new one ranks third and the oldest of the
    // others with count 1 goes.
    std::stable_sort(follows.begin(), follows.end(), ranksBefore<Follow>);
    if (follows.size() > maxFollows) {
      follows.resize(maxFollows);
    }
    // One call adds at most one key, so removing one is enough to keep a memory that was within
    // the limit within it.
    if (pairs_.size() > maxPairs) {
      // The first stalest key in key order goes when several are equally stale.
      auto stalest = pairs_.begin();
      auto stalestNewest = newestFollow(stalest->second);
      for (auto other = std::next(stalest); other != pairs_.end(); ++other) {
        const auto newest = newestFollow(other->second);
        if (isStaler(newest, stalestNewest)) {
          stalest = other;
          stalestNewest = newest;
        }
      }
      pairs_.erase(stalest);
    }
  }
  rememberWord(reading, text, now);
}

void PhraseMemory::rememberWord(std::string_view reading, std::string_view text, Moment now) {
  // Tested here as well as in record, because this method is public and can be called on its own.
  if (graphemeCount(reading) < minWordLength || !isLearnable(text)) {
    return;
  }
  // Reading and text must both match, so one text committed with two readings makes two words.
  const auto same = std::find_if(words_.begin(), words_.end(), [&](const Word& word) {
    return canonicallyEqual(word.reading, reading) && canonicallyEqual(word.text, text);
  });
  if (same != words_.end()) {
    same->count = incremented(same->count);
    same->last = now;
    return;
  }
  words_.push_back({std::string(reading), std::string(text), 1, now});
  if (words_.size() > maxWords) {
    // min_element keeps the first of several equally old words.
    words_.erase(std::min_element(words_.begin(), words_.end(), [](const Word& a, const Word& b) {
      // Less means earlier here, so the minimum is the word with the oldest last use; its count
      // plays no part.
      return isLater(b.last, a.last);
    }));
  }
}

std::vector<std::string> PhraseMemory::next(std::string_view previous) const {
  std::vector<std::string> texts;
  const auto key = pairs_.find(previous);
  if (key == pairs_.end()) {
    return texts;
  }
  // Nothing is sorted here: the list is taken in its stored order, best first as record leaves it.
  for (const auto& follow : key->second) {
    if (texts.size() == shown) {
      break;
    }
    texts.push_back(follow.text);
  }
  return texts;
}

std::vector<PhraseCompletion> PhraseMemory::candidates(std::string_view prefix) const {
  const auto prefixLength = graphemeCount(prefix);
  if (prefixLength < 2) {
    return {};
  }
  std::string storage;
  const auto nfcPrefix = nfcView(prefix, storage);
  std::vector<const Word*> matches;
  for (const auto& word : words_) {
    // A reading equal to the prefix has nothing left to complete and is passed over. The word おはよう
    // with count 2 is offered for おは, but not for お, which is too short, nor for おはよう itself.
    if (word.count > 1 && hasPrefix(word.reading, nfcPrefix) &&
        graphemeCount(word.reading) > prefixLength) {
      matches.push_back(&word);
    }
  }
  // Sorts pointers, which stay valid because words_ does not change during the call. Words equal
  // in count and last use keep the order in which they were learned.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const Word* a, const Word* b) { return ranksBefore(*a, *b); });
  std::vector<PhraseCompletion> completions;
  for (const Word* word : matches) {
    if (completions.size() == maxCompletions) {
      break;
    }
    completions.push_back({word->reading, word->text});
  }
  return completions;
}

void PhraseMemory::removeAll() {
  pairs_.clear();
  words_.clear();
}

bool PhraseMemory::isLearnable(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  const auto characters = graphemes(text);
  // Only a text made entirely of emoji is refused here; emoji mixed with kana can still be
  // learned.
  if (std::all_of(characters.begin(), characters.end(), isEmojiCharacter)) {
    return false;
  }
  const auto all = scalars(text);
  // A single such scalar anywhere refuses the text: 3月 and ３月 are not learned, 三月 is.
  return std::none_of(all.begin(), all.end(), [](char32_t scalar) {
    return isAsciiLetterOrDigit(scalar) || isFullWidthDigit(scalar);
  });
}

std::optional<PhraseMemory> JsonValue<PhraseMemory>::read(const Json& json) {
  auto stored = readFields<StoredMemory>(json);
  if (!stored) {
    return std::nullopt;
  }
  PhraseMemory memory;
  // The members are taken over as decoded, without sorting or trimming to the limits.
  memory.pairs_ = std::move(stored->pairs);
  memory.words_ = std::move(stored->words);
  return memory;
}

Json JsonValue<PhraseMemory>::write(const PhraseMemory& memory) {
  return writeFields(StoredMemory{memory.pairs_, memory.words_});
}

} // namespace tessel
