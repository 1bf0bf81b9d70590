#include "TesselCore/input/CandidateOrder.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/KanaFold.h"

namespace tessel::CandidateOrder {
namespace {

using namespace CandidateRules;

constexpr std::string_view longVowelMark = "ー";
constexpr std::string_view syllabicN = "ん";
// Readings with "ー" longer than this are words, not interjections, unless listed.
constexpr std::size_t drawnOutLimit = 3;

constexpr std::array<std::string_view, 9> drawnOutInterjections = {
    "えーっと", "あーあー",   "そーなんだ", "うーんと", "まーまー",
    "へーそう", "ふーんそう", "あーそう",   "おーけー"};
constexpr std::array<std::string_view, 5> shortDrawnOutWords = {"あーあ", "おーい", "へーえ",
                                                                "まーね", "そーね"};

template <std::size_t size>
bool isListed(const std::array<std::string_view, size>& words, std::string_view text) {
  std::string storage;
  const std::string_view key = nfcView(text, storage);
  return std::find(words.begin(), words.end(), key) != words.end();
}

// Texts already placed, by canonical key.
class SeenTexts {
public:
  // True when the text was new.
  bool insert(std::string_view text) { return texts_.insert(nfcKey(text)).second; }
  bool contains(std::string_view text) const {
    std::string storage;
    return texts_.count(std::string(nfcView(text, storage))) > 0;
  }

private:
  std::unordered_set<std::string> texts_;
};

bool isExact(const CandidateShape& item, std::int64_t readingLength) {
  return item.readingCount == readingLength && coverage(item.tokens) <= readingLength;
}

} // namespace

KanaForms kanaForms(std::string_view reading) {
  const KanaForms only{std::string(reading)};
  KanaForms both = only;
  const std::string katakana = hiraganaToKatakana(reading);
  both.insert(katakana.empty() ? std::string(reading) : katakana);
  if (!contains(reading, longVowelMark) || isListed(drawnOutInterjections, reading)) {
    return both;
  }
  if (graphemeCount(reading) > drawnOutLimit) {
    return only;
  }
  if (hasSuffix(reading, longVowelMark) || hasSuffix(reading, syllabicN) ||
      isListed(shortDrawnOutWords, reading)) {
    return both;
  }
  return only;
}

bool wantsAlternatives(std::string_view reading) {
  return graphemeCount(reading) >= static_cast<std::size_t>(alternativesFrom);
}

std::vector<Source> arrange(std::span<const NeuralPick::Item> neural,
                            std::span<const NeuralPick::Item> normal, std::string_view reading,
                            const KanaForms& kana) {
  const auto readingLength = static_cast<std::int64_t>(graphemeCount(reading));
  const auto neuralShapes = NeuralPick::shapes(neural);
  const auto normalShapes = NeuralPick::shapes(normal);
  const auto pick = NeuralPick::top(std::span<const CandidateShape>(neuralShapes), reading, kana);

  std::vector<Source> result;
  SeenTexts seen;
  if (pick) {
    result.push_back(Source::neural(*pick));
    seen.insert(neural[*pick].text);
  } else if (normal.empty()) {
    return result;
  }
  const CandidateShape& top = pick ? neuralShapes[*pick] : normalShapes.front();
  const auto demotionTop = DemotionTop::of(top);

  std::vector<std::size_t> fresh;
  for (std::size_t index = 0; index < normal.size(); ++index) {
    if (seen.insert(normal[index].text)) {
      fresh.push_back(index);
    }
  }

  const auto isWhole = [&](const CandidateShape& item) { return isWholeWord(item, readingLength); };
  const bool wholeWord = std::any_of(neuralShapes.begin(), neuralShapes.end(), isWhole) ||
                         std::any_of(normalShapes.begin(), normalShapes.end(), isWhole);

  SeenTexts placed;
  for (const Source& source : result) {
    placed.insert(neural[source.index].text);
  }
  if (pick && wantsAlternatives(reading)) {
    const auto keys = kanaKeys(kana);
    SeenTexts alternativeTexts;
    std::int64_t added = 0;
    for (std::size_t index = 0; index < neural.size() && added < alternativesLimit; ++index) {
      const CandidateShape& item = neuralShapes[index];
      if (!isExact(item, readingLength) || isKanaForm(nfcKey(item.text), keys) ||
          canonicallyEqual(item.text, top.text) || isDemoted(item, demotionTop, wholeWord) ||
          !alternativeTexts.insert(item.text)) {
        continue;
      }
      result.push_back(Source::neural(index));
      placed.insert(item.text);
      ++added;
    }
  }
  std::erase_if(fresh, [&](std::size_t index) { return placed.contains(normal[index].text); });

  std::vector<Source> normalPart;
  if (result.empty() && !fresh.empty()) {
    normalPart.push_back(Source::normal(fresh.front()));
    fresh.erase(fresh.begin());
  }

  std::vector<std::size_t> kept;
  std::vector<std::size_t> split;
  for (const std::size_t index : fresh) {
    const CandidateShape& item = normalShapes[index];
    const bool demoted = isExact(item, readingLength) && isDemoted(item, demotionTop, wholeWord);
    (demoted ? split : kept).push_back(index);
  }

  if (isExact(top, readingLength)) {
    std::vector<std::size_t> promoted;
    const auto extension = std::find_if(kept.begin(), kept.end(), [&](std::size_t index) {
      return extendsTop(normalShapes[index], top, readingLength);
    });
    if (extension != kept.end()) {
      promoted.push_back(*extension);
    }
    std::int64_t exactCount = 0;
    for (const std::size_t index : kept) {
      if (exactCount >= exactFirst) {
        break;
      }
      const CandidateShape& item = normalShapes[index];
      if (isExact(item, readingLength) && containsKanji(item.text)) {
        promoted.push_back(index);
        ++exactCount;
      }
    }
    std::vector<std::size_t> others;
    for (const std::size_t index : kept) {
      if (std::find(promoted.begin(), promoted.end(), index) == promoted.end()) {
        others.push_back(index);
      }
    }
    kept = std::move(promoted);
    kept.insert(kept.end(), others.begin(), others.end());
  }

  for (const std::size_t index : kept) {
    normalPart.push_back(Source::normal(index));
  }
  for (const std::size_t index : split) {
    normalPart.push_back(Source::normal(index));
  }
  result.insert(result.end(), normalPart.begin(), normalPart.end());
  return result;
}

} // namespace tessel::CandidateOrder
