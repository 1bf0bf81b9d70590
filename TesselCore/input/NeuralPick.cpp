/*
 * Chooses one candidate by a series of ever weaker tests, and the first that succeeds decides.
 * Only candidates that convert the whole reading, are not just its kana forms and contain kana or
 * kanji take part. The first of them wins if its tokens fit the reading; otherwise a later one
 * with a trusted segmentation is sought, then the katakana guard may refuse, and last comes the
 * first text not ending in っ. The overload for Item only builds views and passes them on.
 */
#include "TesselCore/input/NeuralPick.h"

#include <algorithm>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/input/SuggestionRules.h"

namespace tessel::NeuralPick {
namespace {

using namespace CandidateRules;

constexpr std::string_view firstKatakana = "ァ";
constexpr std::string_view lastKatakana = "ヺ";
// Lies just after "ヺ" in code order (U+30FC against U+30FA), so the range test misses it and
// isKatakanaWord checks for it separately.
constexpr std::string_view longVowelMark = "ー";
constexpr std::string_view smallTsu = "っ";
// Short readings of one single-token word: trusted unless the word is a cut-off form.
constexpr std::int64_t shortReadingLimit = 2;

// Katakana as the pick tests it: the character, as an NFC string, lies in "ァ" … "ヺ".
bool isKatakanaCharacter(std::string_view character) {
  return std::is_gteq(canonicalCompare(character, firstKatakana)) &&
         std::is_lteq(canonicalCompare(character, lastKatakana));
}

bool isKatakanaWord(std::string_view word) {
  const auto characters = graphemes(word);
  return characters.size() >= 2 &&
         std::all_of(characters.begin(), characters.end(), [](std::string_view character) {
           return character == longVowelMark || isKatakanaCharacter(character);
         });
}

bool inKana(std::string_view text, std::span<const std::string> kanaKeys) {
  std::string storage;
  return isKanaForm(nfcView(text, storage), kanaKeys);
}

// Step 3: a candidate whose segmentation can be trusted even though the first one's cannot.
bool isTrustedSegmentation(const CandidateShape& item, std::int64_t readingLength) {
  if (item.tokens.size() >= 2) {
    // With several tokens only the last one decides, whatever the reading's length.
    return isSentenceEnding(item.tokens.back().word);
  }
  // Needs at least one token; top checks that before calling.
  const ClauseToken& token = item.tokens.front();
  if (readingLength <= shortReadingLimit) {
    return !SuggestionRules::isCutOff(token.word, token.lcid);
  }
  return token.rubyCount == readingLength && isKatakanaWord(token.word);
}

} // namespace

std::vector<CandidateShape> shapes(std::span<const Item> items) {
  std::vector<CandidateShape> views;
  views.reserve(items.size());
  for (const Item& item : items) {
    views.push_back({item.text, item.readingCount, item.tokens});
  }
  return views;
}

std::optional<std::size_t> top(std::span<const Item> items, std::string_view reading,
                               const KanaForms& kana) {
  // The views keep the order of the items, so the index found is valid for both.
  const auto views = shapes(items);
  return top(std::span<const CandidateShape>(views), reading, kana);
}

std::optional<std::size_t> top(std::span<const CandidateShape> items, std::string_view reading,
                               const KanaForms& kana) {
  const auto readingLength = static_cast<std::int64_t>(graphemeCount(reading));
  const auto keys = kanaKeys(kana);
  std::vector<std::size_t> eligible;
  for (std::size_t index = 0; index < items.size(); ++index) {
    const CandidateShape& item = items[index];
    if (item.readingCount == readingLength && !inKana(item.text, keys) &&
        containsKanaOrKanji(item.text)) {
      eligible.push_back(index);
    }
  }
  if (eligible.empty()) {
    return std::nullopt;
  }
  const CandidateShape& first = items[eligible.front()];
  // For a reading of 4 characters, a coverage of 4 is accepted at once and 5 goes on to the steps
  // below.
  if (coverage(first.tokens) <= readingLength) {
    return eligible.front();
  }
  for (const std::size_t index : eligible) {
    const CandidateShape& item = items[index];
    // The first candidate is met again here but fails the same coverage test, so only a later one
    // can be returned.
    if (!item.tokens.empty() && coverage(item.tokens) <= readingLength &&
        isTrustedSegmentation(item, readingLength)) {
      return index;
    }
  }
  // Katakana guard: the first candidate merely starts with the reading's katakana form, which
  // the engine offers on its own.
  const auto katakana = std::find_if(kana.begin(), kana.end(), [&](const std::string& form) {
    return !canonicallyEqual(form, reading);
  });
  // Searches all items, not the eligible ones, because the kana forms were filtered out of those
  // above. Both conditions must hold: a shared beginning alone does not refuse the pick.
  if (katakana != kana.end() && hasPrefix(first.text, *katakana) &&
      std::any_of(items.begin(), items.end(), [&](const CandidateShape& item) {
        return item.readingCount == readingLength && canonicallyEqual(item.text, *katakana);
      })) {
    return std::nullopt;
  }
  const auto unfinished = std::find_if(eligible.begin(), eligible.end(), [&](std::size_t index) {
    return !hasSuffix(items[index].text, smallTsu);
  });
  if (unfinished == eligible.end()) {
    return std::nullopt;
  }
  // The iterator points into `eligible`, whose values are indices into `items`.
  return *unfinished;
}

} // namespace tessel::NeuralPick
