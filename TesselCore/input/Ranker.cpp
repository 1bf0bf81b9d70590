// Built with -ffp-contract=off: the weighted sum must round the same way on every compiler and
// machine, or ties between candidates would fall differently.

#include "TesselCore/input/Ranker.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/input/CandidateShape.h"

namespace tessel::Ranker {
namespace {

using namespace CandidateRules;
using GapTable = std::unordered_map<std::string, float>;

constexpr std::string_view smallTsu = "っ";
constexpr char32_t combiningVoicedMark = 0x3099;
constexpr char32_t combiningSemiVoicedMark = 0x309A;

// The host's value when it is a number; infinities and NaN count as absent.
std::optional<float> finiteValue(const std::optional<float>& value) {
  return value && std::isfinite(*value) ? value : std::nullopt;
}

bool isRareToken(const ClauseToken& token, float rareBelow) {
  return std::isfinite(token.value) && token.value != 0 && token.value < rareBelow &&
         containsKanji(token.word);
}

bool hasProperNoun(const Input& input) {
  return std::any_of(input.tokens.begin(), input.tokens.end(),
                     [](const ClauseToken& token) { return isProperNoun(token.lcid); });
}

CandidateShape shapeOf(const Input& input) {
  return {input.text, input.readingCount, input.tokens};
}

// True when score a goes before score b: higher first, anything before NaN.
bool scoresAbove(float a, float b) {
  if (std::isnan(a)) {
    return false;
  }
  return std::isnan(b) || a > b;
}

std::vector<std::string> keysOf(std::span<const Input> list) {
  std::vector<std::string> keys;
  keys.reserve(list.size());
  for (const Input& input : list) {
    keys.push_back(nfcKey(input.text));
  }
  return keys;
}

// The rank weight of the text at each position: 1/(distinct texts before its first position + 1).
std::vector<float> rankWeights(const std::vector<std::string>& keys) {
  std::unordered_map<std::string_view, float> firstWeight;
  std::vector<float> weights;
  weights.reserve(keys.size());
  for (const std::string& key : keys) {
    const auto [at, added] =
        firstWeight.try_emplace(key, 1.0f / static_cast<float>(firstWeight.size() + 1));
    weights.push_back(at->second);
  }
  return weights;
}

std::optional<GapTable> gapTable(std::span<const Input> list,
                                 const std::vector<std::string>& keys) {
  std::optional<float> best;
  for (const Input& input : list) {
    if (const auto value = finiteValue(input.value); value && (!best || *value > *best)) {
      best = value;
    }
  }
  if (!best) {
    return std::nullopt;
  }
  GapTable table;
  for (std::size_t index = 0; index < list.size(); ++index) {
    if (const auto value = finiteValue(list[index].value)) {
      table.try_emplace(keys[index], std::min(maxGap, *best - *value));
    }
  }
  return table;
}

float gapOf(const GapTable& table, const std::string& key) {
  const auto found = table.find(key);
  return found == table.end() ? maxGap : found->second;
}

// Canonical decomposition without the combining voiced and semi-voiced marks: か and が agree.
std::string foldKey(std::string_view text) {
  auto all = scalars(nfd(text));
  std::erase_if(all, [](char32_t scalar) {
    return scalar == combiningVoicedMark || scalar == combiningSemiVoicedMark;
  });
  return fromScalars(all);
}

// Merged entries with their canonical keys and the facts the rules ask repeatedly.
struct Merge {
  std::vector<Scored> entries;
  std::vector<std::string> keys;
  std::unordered_map<std::string, std::size_t> byKey;

  Scored* find(const std::string& key) {
    const auto found = byKey.find(key);
    return found == byKey.end() ? nullptr : &entries[found->second];
  }
  Scored& add(const std::string& key, Source source, const Input& input) {
    byKey.emplace(key, entries.size());
    keys.push_back(key);
    entries.push_back({input.text, source, input, {}, 0});
    return entries.back();
  }
};

void mergeList(Merge& merge, std::span<const Input> list, const std::vector<std::string>& keys,
               Source::List which, float Features::*feature) {
  const auto weights = rankWeights(keys);
  for (std::size_t index = 0; index < list.size(); ++index) {
    Scored* entry = merge.find(keys[index]);
    if (entry == nullptr) {
      entry = &merge.add(keys[index], Source{which, index}, list[index]);
    }
    entry->features.*feature = std::max(entry->features.*feature, weights[index]);
  }
}

template <typename Predicate>
void moveFirstAfter(std::vector<Scored>& entries, std::int64_t slot, Predicate matches) {
  if (slot < 1 || static_cast<std::uint64_t>(slot) >= entries.size()) {
    return;
  }
  const auto position = static_cast<std::size_t>(slot);
  const auto head = entries.begin() + static_cast<std::ptrdiff_t>(position);
  if (std::any_of(entries.begin(), head, matches)) {
    return;
  }
  const auto found = std::find_if(head, entries.end(), matches);
  if (found != entries.end()) {
    std::rotate(head - 1, found, found + 1);
  }
}

} // namespace

float total(const Features& f, const RankWeights& w) {
  float sum = 0;
  sum += f.normal * w.normal;
  sum += f.neural * w.neural;
  sum += f.neuralTop * w.neuralTop;
  sum += f.context * w.context;
  sum += f.digitGap * w.digitGap;
  sum += f.normalGap * w.normalGap;
  sum += f.fixed * w.fixed;
  sum += f.fixedRank * w.fixedRank;
  sum += f.asTypedWord * w.asTypedWord;
  sum += f.predChars * w.predChars;
  sum += f.partial * w.partial;
  sum += f.exactWord * w.exactWord;
  sum += f.kanaAsIs * w.kanaAsIs;
  sum += f.properNoun * w.properNoun;
  sum += f.rareWord * w.rareWord;
  sum += f.junk * w.junk;
  sum += f.longerWord * w.longerWord;
  sum += f.finished * w.finished;
  sum += f.tsuEnd * w.tsuEnd;
  return sum;
}

std::vector<Scored> score(std::span<const Input> normal, std::span<const Input> neural,
                          std::span<const Input> context, std::span<const Input> fixed,
                          std::string_view reading, const KanaForms& kana, bool digitContext,
                          const RankWeights& weights) {
  const auto readingLength = static_cast<std::int64_t>(graphemeCount(reading));
  const auto normalKeys = keysOf(normal);
  const auto neuralKeys = keysOf(neural);
  const auto contextKeys = keysOf(context);
  const auto fixedKeys = keysOf(fixed);

  Merge merge;
  mergeList(merge, normal, normalKeys, Source::List::normal, &Features::normal);
  mergeList(merge, neural, neuralKeys, Source::List::neural, &Features::neural);
  mergeList(merge, context, contextKeys, Source::List::context, &Features::context);

  std::vector<CandidateShape> neuralShapes;
  neuralShapes.reserve(neural.size());
  for (const Input& input : neural) {
    neuralShapes.push_back(shapeOf(input));
  }
  if (const auto pick =
          NeuralPick::top(std::span<const CandidateShape>(neuralShapes), reading, kana)) {
    merge.find(neuralKeys[*pick])->features.neuralTop = 1;
  }

  const bool normalHasWholeWord = std::any_of(normal.begin(), normal.end(), [&](const Input& in) {
    return isWholeWord(shapeOf(in), readingLength);
  });
  const auto fixedWeights = rankWeights(fixedKeys);
  for (std::size_t index = 0; index < fixed.size(); ++index) {
    if (fixed[index].readingCount != readingLength) {
      continue;
    }
    if (Scored* entry = merge.find(fixedKeys[index])) {
      entry->features.fixedRank = std::max(entry->features.fixedRank, fixedWeights[index]);
      continue;
    }
    Features& features = merge.add(fixedKeys[index], Source::fixed(index), fixed[index]).features;
    features.fixed = 1;
    features.fixedRank = fixedWeights[index];
    features.asTypedWord = normalHasWholeWord ? 1 : 0;
  }

  auto& entries = merge.entries;
  const auto contextGaps = digitContext ? gapTable(context, contextKeys) : std::nullopt;
  const auto normalGaps = gapTable(normal, normalKeys);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (contextGaps) {
      entries[index].features.digitGap = gapOf(*contextGaps, merge.keys[index]);
    }
    if (normalGaps) {
      entries[index].features.normalGap = gapOf(*normalGaps, merge.keys[index]);
    }
  }

  struct Facts {
    std::int64_t coverage;
    bool exact;
    bool prediction;
    bool kanji;
  };
  std::vector<Facts> facts;
  facts.reserve(entries.size());
  for (const Scored& entry : entries) {
    const std::int64_t covered = coverage(entry.input.tokens);
    const bool readingMatches = entry.input.readingCount == readingLength;
    facts.push_back({covered, readingMatches && covered <= readingLength,
                     readingMatches && covered > readingLength, containsKanji(entry.text)});
  }

  bool plainKanjiWord = false;
  bool commonKanjiWord = false;
  bool wholeWord = false;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const Input& input = entries[index].input;
    if (facts[index].exact && facts[index].kanji) {
      plainKanjiWord = plainKanjiWord || !hasProperNoun(input);
      commonKanjiWord =
          commonKanjiWord ||
          std::none_of(input.tokens.begin(), input.tokens.end(), [&](const ClauseToken& token) {
            return isRareToken(token, weights.rareBelow);
          });
    }
    wholeWord = wholeWord || isWholeWord(shapeOf(input), readingLength);
  }

  std::optional<std::size_t> top;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    Scored& entry = entries[index];
    entry.score = total(entry.features, weights);
    if (facts[index].exact && kana.count(entry.text) == 0 &&
        (!top || scoresAbove(entry.score, entries[*top].score))) {
      top = index;
    }
  }
  const std::optional<CandidateShape> topShape =
      top ? std::optional(shapeOf(entries[*top].input)) : std::nullopt;

  for (std::size_t index = 0; index < entries.size(); ++index) {
    Scored& entry = entries[index];
    const Facts& fact = facts[index];
    const Input& input = entry.input;
    const CandidateShape shape = shapeOf(input);
    Features& features = entry.features;
    features.partial = input.readingCount < readingLength ? 1 : 0;
    if (fact.prediction) {
      features.predChars =
          static_cast<float>(std::min(fact.coverage - readingLength, maxPredChars));
    }
    features.exactWord = fact.exact && isWholeWordText(entry.text) ? 1 : 0;
    features.kanaAsIs = kana.count(entry.text) > 0 ? 1 : 0;
    features.properNoun = plainKanjiWord && hasProperNoun(input) ? 1 : 0;
    features.rareWord = commonKanjiWord && input.tokens.size() >= 2 &&
                                std::any_of(input.tokens.begin(), input.tokens.end(),
                                            [&](const ClauseToken& token) {
                                              return isRareToken(token, weights.rareBelow);
                                            })
                            ? 1
                            : 0;
    features.longerWord = topShape && extendsTop(shape, *topShape, readingLength) ? 1 : 0;
    features.junk = topShape && fact.exact && index != *top &&
                            !canonicallyEqual(entry.text, topShape->text) &&
                            isDemoted(shape, *topShape, wholeWord)
                        ? 1
                        : 0;
    features.finished =
        fact.exact && input.tokens.size() >= 2 && isSentenceEnding(input.tokens.back().word) ? 1
                                                                                             : 0;
    features.tsuEnd = features.predChars > 0 && hasSuffix(entry.text, smallTsu) ? 1 : 0;
    entry.score = total(features, weights);
  }
  return entries;
}

std::vector<Source> arrange(std::span<const Input> normal, std::span<const Input> neural,
                            std::span<const Input> context, std::span<const Input> fixed,
                            std::string_view reading, const KanaForms& kana, bool digitContext,
                            const RankWeights& weights) {
  auto entries = score(normal, neural, context, fixed, reading, kana, digitContext, weights);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Scored& a, const Scored& b) { return scoresAbove(a.score, b.score); });

  // A fixed candidate gives way to an engine candidate that differs only in voicing marks and
  // is valued at least as high.
  std::vector<std::string> folds;
  folds.reserve(entries.size());
  std::unordered_map<std::string, float> keptValue;
  for (const Scored& entry : entries) {
    folds.push_back(foldKey(entry.text));
    const auto value = finiteValue(entry.input.value);
    if (entry.features.fixed == 0 && value) {
      const auto [at, added] = keptValue.try_emplace(folds.back(), *value);
      at->second = std::max(at->second, *value);
    }
  }
  std::vector<Scored> kept;
  kept.reserve(entries.size());
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const auto value = finiteValue(entries[index].input.value);
    const auto found = keptValue.find(folds[index]);
    if (entries[index].features.fixed > 0 && value && found != keptValue.end() &&
        found->second >= *value) {
      continue;
    }
    kept.push_back(std::move(entries[index]));
  }

  const auto japanese = std::find_if(kept.begin(), kept.end(), [](const Scored& entry) {
    return containsKanaOrKanji(entry.text);
  });
  if (japanese != kept.end()) {
    std::rotate(kept.begin(), japanese, japanese + 1);
  }

  const auto readingLength = static_cast<std::int64_t>(graphemeCount(reading));
  moveFirstAfter(kept, weights.predictionSlot, [&](const Scored& entry) {
    return entry.input.readingCount == readingLength &&
           coverage(entry.input.tokens) > readingLength;
  });
  moveFirstAfter(kept, weights.fixedSlot,
                 [](const Scored& entry) { return entry.features.fixed > 0; });

  std::vector<Source> order;
  order.reserve(kept.size());
  for (const Scored& entry : kept) {
    order.push_back(entry.source);
  }
  return order;
}

bool isBroken(const Input& input, float belowValue) {
  if (input.tokens.size() < 2) {
    return false;
  }
  const ClauseToken* single = nullptr;
  std::size_t singles = 0;
  for (const ClauseToken& token : input.tokens) {
    if (graphemeCount(token.word) == 1 && containsKanji(token.word)) {
      single = &token;
      ++singles;
    }
  }
  if (singles >= 2) {
    return true;
  }
  return singles == 1 && std::isfinite(single->value) && single->value != 0 &&
         single->value < belowValue;
}

namespace {

bool isAsciiDigitCharacter(std::string_view character) {
  return character.size() == 1 && character.front() >= '0' && character.front() <= '9';
}

bool isHiraganaCharacter(std::string_view character) {
  const auto all = scalars(character);
  return !all.empty() && isHiraganaHead(all.front());
}

} // namespace

bool isDigitTail(std::string_view text) {
  return isAsciiDigitCharacter(lastGraphemes(text, 1));
}

std::string contextTail(std::string_view text) {
  const auto characters = graphemes(text);
  if (characters.empty()) {
    return {};
  }
  const auto tail = [&](auto matches, std::size_t limit) {
    std::size_t start = characters.size();
    while (start > 0 && characters.size() - start < limit && matches(characters[start - 1])) {
      --start;
    }
    if (start == characters.size()) {
      return std::string();
    }
    const auto from = static_cast<std::size_t>(characters[start].data() - text.data());
    return std::string(text.substr(from));
  };
  if (isAsciiDigitCharacter(characters.back())) {
    return tail(isAsciiDigitCharacter, contextDigitTail);
  }
  return tail(isHiraganaCharacter, contextKanaTail);
}

bool isProperNoun(std::int64_t partOfSpeech) {
  return partOfSpeech >= firstProperNoun && partOfSpeech <= lastProperNoun;
}

} // namespace tessel::Ranker
