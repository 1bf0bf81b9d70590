#include "TesselCore/input/CandidateOrder.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <utility>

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

// What the steps compare each candidate with.
struct Top {
  const CandidateShape& shape; // the neural pick, else the first normal candidate
  DemotionTop demotion;
  std::int64_t readingLength = 0;
  bool wholeWord = false; // some candidate of either list is a whole word of the reading

  bool isExact() const { return CandidateOrder::isExact(shape, readingLength); }
  // An exact candidate whose segmentation is demoted against the top.
  bool demotes(const CandidateShape& item) const {
    return CandidateOrder::isExact(item, readingLength) && isDemoted(item, demotion, wholeWord);
  }
};

bool anyWholeWord(std::span<const CandidateShape> neural, std::span<const CandidateShape> normal,
                  std::int64_t readingLength) {
  const auto isWhole = [&](const CandidateShape& item) { return isWholeWord(item, readingLength); };
  return std::any_of(neural.begin(), neural.end(), isWhole) ||
         std::any_of(normal.begin(), normal.end(), isWhole);
}

// Up to alternativesLimit neural candidates besides the pick (the top), in order: exact, not a
// kana form of the reading, not the top's text, not demoted, each text once.
std::vector<std::size_t> neuralAlternatives(std::span<const CandidateShape> neural,
                                            const KanaForms& kana, const Top& top) {
  const auto keys = kanaKeys(kana);
  SeenTexts texts;
  std::vector<std::size_t> alternatives;
  for (std::size_t index = 0;
       index < neural.size() && std::cmp_less(alternatives.size(), alternativesLimit); ++index) {
    const CandidateShape& item = neural[index];
    if (!isExact(item, top.readingLength) || isKanaForm(nfcKey(item.text), keys) ||
        canonicallyEqual(item.text, top.shape.text) ||
        isDemoted(item, top.demotion, top.wholeWord) || !texts.insert(item.text)) {
      continue;
    }
    alternatives.push_back(index);
  }
  return alternatives;
}

// The indexes of the candidates whose text `seen` did not hold yet, in order, each text once.
std::vector<std::size_t> newTexts(std::span<const NeuralPick::Item> items, SeenTexts& seen) {
  std::vector<std::size_t> fresh;
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (seen.insert(items[index].text)) {
      fresh.push_back(index);
    }
  }
  return fresh;
}

// The normal candidates of `indexes` in order, split into those that keep their place and those
// whose segmentation is demoted, which go to the end.
struct Split {
  std::vector<std::size_t> kept;
  std::vector<std::size_t> demoted;
};

Split splitDemoted(std::span<const std::size_t> indexes, std::span<const CandidateShape> normal,
                   const Top& top) {
  Split split;
  for (const std::size_t index : indexes) {
    (top.demotes(normal[index]) ? split.demoted : split.kept).push_back(index);
  }
  return split;
}

// The kept candidates with the one that extends the top first, then up to exactFirst exact
// candidates with kanji, then the others in their order.
std::vector<std::size_t> promoteExact(std::span<const std::size_t> kept,
                                      std::span<const CandidateShape> normal, const Top& top) {
  std::vector<std::size_t> promoted;
  const auto extension = std::find_if(kept.begin(), kept.end(), [&](std::size_t index) {
    return extendsTop(normal[index], top.shape, top.readingLength);
  });
  if (extension != kept.end()) {
    promoted.push_back(*extension);
  }
  std::int64_t exactCount = 0;
  for (const std::size_t index : kept) {
    if (exactCount >= exactFirst) {
      break;
    }
    const CandidateShape& item = normal[index];
    if (isExact(item, top.readingLength) && containsKanji(item.text)) {
      promoted.push_back(index);
      ++exactCount;
    }
  }
  std::vector<std::size_t> order = promoted;
  for (const std::size_t index : kept) {
    if (std::find(promoted.begin(), promoted.end(), index) == promoted.end()) {
      order.push_back(index);
    }
  }
  return order;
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
  const auto neuralShapes = NeuralPick::shapes(neural);
  const auto normalShapes = NeuralPick::shapes(normal);
  const auto pick = NeuralPick::top(std::span<const CandidateShape>(neuralShapes), reading, kana);
  if (!pick && normal.empty()) {
    return {};
  }
  const auto readingLength = static_cast<std::int64_t>(graphemeCount(reading));
  const CandidateShape& topShape = pick ? neuralShapes[*pick] : normalShapes.front();
  const Top top{topShape, DemotionTop::of(topShape), readingLength,
                anyWholeWord(neuralShapes, normalShapes, readingLength)};

  // The neural part: the pick and, for a long reading, a few alternatives.
  std::vector<Source> result;
  SeenTexts seen;
  if (pick) {
    result.push_back(Source::neural(*pick));
    seen.insert(neural[*pick].text);
    if (wantsAlternatives(reading)) {
      for (const std::size_t index : neuralAlternatives(neuralShapes, kana, top)) {
        result.push_back(Source::neural(index));
        seen.insert(neural[index].text);
      }
    }
  }

  // The normal part: each text not placed yet, once. Without a pick the first leads as it is;
  // the others keep their order, exact kanji words promoted when the top is exact, and demoted
  // segmentations last.
  std::vector<std::size_t> fresh = newTexts(normal, seen);
  if (result.empty() && !fresh.empty()) {
    result.push_back(Source::normal(fresh.front()));
    fresh.erase(fresh.begin());
  }
  Split split = splitDemoted(fresh, normalShapes, top);
  if (top.isExact()) {
    split.kept = promoteExact(split.kept, normalShapes, top);
  }
  for (const auto* part : {&split.kept, &split.demoted}) {
    for (const std::size_t index : *part) {
      result.push_back(Source::normal(index));
    }
  }
  return result;
}

} // namespace tessel::CandidateOrder
