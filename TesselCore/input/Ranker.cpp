// Built with -ffp-contract=off: the weighted sum must round the same way on every compiler and
// machine, or ties between candidates would fall differently.

#include "TesselCore/input/Ranker.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/input/CandidateShape.h"

namespace tessel::Ranker {
namespace {

using namespace CandidateRules;

constexpr std::string_view smallTsu = "っ";
constexpr std::string_view voicedMarkUtf8 = "\u3099";
constexpr std::string_view semiVoicedMarkUtf8 = "\u309A";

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

// The canonical keys of one list's texts: views of the texts already in NFC, of stored NFC
// forms for the others. Neither copied nor moved, so the views stay valid.
class ListKeys {
public:
  explicit ListKeys(std::span<const Input> list) {
    storage_.reserve(list.size());
    views_.reserve(list.size());
    for (const Input& input : list) {
      std::string normalized;
      const std::string_view view = nfcView(input.text, normalized);
      if (view.data() == input.text.data()) {
        views_.push_back(view);
      } else {
        views_.push_back(storage_.emplace_back(std::move(normalized)));
      }
    }
  }
  ListKeys(const ListKeys&) = delete;
  ListKeys& operator=(const ListKeys&) = delete;

  std::string_view operator[](std::size_t index) const { return views_[index]; }
  std::size_t size() const { return views_.size(); }

private:
  std::vector<std::string> storage_;
  std::vector<std::string_view> views_;
};

using GapTable = std::unordered_map<std::string_view, float>;

// The rank weight of the text at each position: 1/(distinct texts before its first position + 1).
std::vector<float> rankWeights(const ListKeys& keys) {
  std::unordered_map<std::string_view, float> firstWeight;
  firstWeight.reserve(keys.size());
  std::vector<float> weights;
  weights.reserve(keys.size());
  for (std::size_t index = 0; index < keys.size(); ++index) {
    const auto [at, added] =
        firstWeight.try_emplace(keys[index], 1.0f / static_cast<float>(firstWeight.size() + 1));
    weights.push_back(at->second);
  }
  return weights;
}

std::optional<GapTable> gapTable(std::span<const Input> list, const ListKeys& keys) {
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

float gapOf(const GapTable& table, std::string_view key) {
  const auto found = table.find(key);
  return found == table.end() ? maxGap : found->second;
}

// Canonical decomposition without the combining voiced and semi-voiced marks: か and が agree.
// The marks are whole three-byte sequences of the UTF-8, which can be cut out as they are.
std::string foldKey(std::string_view text) {
  std::string key = nfd(text);
  for (const std::string_view mark : {voicedMarkUtf8, semiVoicedMarkUtf8}) {
    for (auto at = key.find(mark); at != std::string::npos; at = key.find(mark, at)) {
      key.erase(at, mark.size());
    }
  }
  return key;
}

// One merged entry while scoring: views of its key and input in the caller's lists.
struct Entry {
  std::string_view key;
  Source source;
  const Input* input = nullptr;
  Features features;
  float score = 0;
};

// What one entry's own text says, read once for the features that depend on it.
struct TextFacts {
  std::int64_t coverage = 0; // reading characters its tokens cover
  bool exact = false;        // converts the whole reading, covering no more
  bool prediction = false;   // converts the whole reading, covering more
  bool kanji = false;
  bool kana = false; // one of the reading's kana forms
};

// What the merged entries hold between them, which some features of each entry depend on.
struct ListFacts {
  bool plainKanjiWord = false;  // an exact kanji text without a proper noun
  bool commonKanjiWord = false; // an exact kanji text without a rare token
  bool wholeWord = false;
};

bool hasRareToken(const Input& input, float rareBelow) {
  return std::any_of(input.tokens.begin(), input.tokens.end(),
                     [&](const ClauseToken& token) { return isRareToken(token, rareBelow); });
}

// The scoring of one call: the lists' keys and the merged entries that point into them and into
// the lists. Neither copied nor moved.
class Scoring {
public:
  // Merges the lists, then sets the features and scores in the passes below, in their order.
  Scoring(std::span<const Input> normal, std::span<const Input> neural,
          std::span<const Input> context, std::span<const Input> fixed, std::string_view reading,
          const KanaForms& kana, bool digitContext, const RankWeights& weights);
  Scoring(const Scoring&) = delete;
  Scoring& operator=(const Scoring&) = delete;

  std::int64_t readingLength = 0;
  std::vector<Entry> entries;

private:
  Entry* find(std::string_view key);
  Entry& add(std::string_view key, Source source, const Input& input);
  // Adds the list's new texts; each entry's feature is the best rank weight the list gives it.
  void mergeList(std::span<const Input> list, const ListKeys& keys, Source::List which,
                 float Features::*feature);
  // Marks the neural list's top pick.
  void markNeuralTop(std::span<const Input> neural, std::string_view reading,
                     const KanaForms& kana);
  // Adds the fixed candidates that convert the whole reading and are new; for a text already
  // met, only its fixed rank.
  void mergeFixed(std::span<const Input> normal, std::span<const Input> fixed);
  // Each entry's value gap to the best of the context list (after a digit only) and of the
  // normal list.
  void setGaps(std::span<const Input> normal, std::span<const Input> context, bool digitContext);
  std::vector<TextFacts> textFacts(const KanaForms& kana) const;
  ListFacts listFacts(std::span<const TextFacts> facts, float rareBelow) const;
  // Scores the entries on the features so far; the best exact entry that is not a kana form.
  std::optional<std::size_t> scoreAndFindTop(std::span<const TextFacts> facts,
                                             const RankWeights& weights);
  // Sets the features of each entry's own text, some measured against the top entry, and the
  // final scores.
  void setTextFeatures(std::span<const TextFacts> facts, const ListFacts& list,
                       std::optional<std::size_t> top, const RankWeights& weights);

  ListKeys normalKeys_;
  ListKeys neuralKeys_;
  ListKeys contextKeys_;
  ListKeys fixedKeys_;
  std::unordered_map<std::string_view, std::size_t> byKey_;
};

Scoring::Scoring(std::span<const Input> normal, std::span<const Input> neural,
                 std::span<const Input> context, std::span<const Input> fixed,
                 std::string_view reading, const KanaForms& kana, bool digitContext,
                 const RankWeights& weights)
    : readingLength(static_cast<std::int64_t>(graphemeCount(reading))), normalKeys_(normal),
      neuralKeys_(neural), contextKeys_(context), fixedKeys_(fixed) {
  entries.reserve(normal.size() + neural.size() + context.size() + fixed.size());
  byKey_.reserve(entries.capacity());
  mergeList(normal, normalKeys_, Source::List::normal, &Features::normal);
  mergeList(neural, neuralKeys_, Source::List::neural, &Features::neural);
  mergeList(context, contextKeys_, Source::List::context, &Features::context);
  markNeuralTop(neural, reading, kana);
  mergeFixed(normal, fixed);
  setGaps(normal, context, digitContext);

  const auto facts = textFacts(kana);
  const auto top = scoreAndFindTop(facts, weights);
  setTextFeatures(facts, listFacts(facts, weights.rareBelow), top, weights);
}

Entry* Scoring::find(std::string_view key) {
  const auto found = byKey_.find(key);
  return found == byKey_.end() ? nullptr : &entries[found->second];
}

Entry& Scoring::add(std::string_view key, Source source, const Input& input) {
  byKey_.emplace(key, entries.size());
  entries.push_back({key, source, &input, {}, 0});
  return entries.back();
}

void Scoring::mergeList(std::span<const Input> list, const ListKeys& keys, Source::List which,
                        float Features::*feature) {
  const auto weights = rankWeights(keys);
  for (std::size_t index = 0; index < list.size(); ++index) {
    Entry* entry = find(keys[index]);
    if (entry == nullptr) {
      entry = &add(keys[index], Source{which, index}, list[index]);
    }
    entry->features.*feature = std::max(entry->features.*feature, weights[index]);
  }
}

void Scoring::markNeuralTop(std::span<const Input> neural, std::string_view reading,
                            const KanaForms& kana) {
  std::vector<CandidateShape> neuralShapes;
  neuralShapes.reserve(neural.size());
  for (const Input& input : neural) {
    neuralShapes.push_back(shapeOf(input));
  }
  if (const auto pick =
          NeuralPick::top(std::span<const CandidateShape>(neuralShapes), reading, kana)) {
    find(neuralKeys_[*pick])->features.neuralTop = 1;
  }
}

void Scoring::mergeFixed(std::span<const Input> normal, std::span<const Input> fixed) {
  const bool normalHasWholeWord = std::any_of(normal.begin(), normal.end(), [&](const Input& in) {
    return isWholeWord(shapeOf(in), readingLength);
  });
  const auto fixedWeights = rankWeights(fixedKeys_);
  for (std::size_t index = 0; index < fixed.size(); ++index) {
    if (fixed[index].readingCount != readingLength) {
      continue;
    }
    if (Entry* entry = find(fixedKeys_[index])) {
      entry->features.fixedRank = std::max(entry->features.fixedRank, fixedWeights[index]);
      continue;
    }
    Features& features = add(fixedKeys_[index], Source::fixed(index), fixed[index]).features;
    features.fixed = 1;
    features.fixedRank = fixedWeights[index];
    features.asTypedWord = normalHasWholeWord ? 1 : 0;
  }
}

void Scoring::setGaps(std::span<const Input> normal, std::span<const Input> context,
                      bool digitContext) {
  const auto contextGaps = digitContext ? gapTable(context, contextKeys_) : std::nullopt;
  const auto normalGaps = gapTable(normal, normalKeys_);
  for (Entry& entry : entries) {
    if (contextGaps) {
      entry.features.digitGap = gapOf(*contextGaps, entry.key);
    }
    if (normalGaps) {
      entry.features.normalGap = gapOf(*normalGaps, entry.key);
    }
  }
}

std::vector<TextFacts> Scoring::textFacts(const KanaForms& kana) const {
  const auto kanaKeyList = kanaKeys(kana);
  std::vector<TextFacts> facts;
  facts.reserve(entries.size());
  for (const Entry& entry : entries) {
    const std::int64_t covered = coverage(entry.input->tokens);
    const bool readingMatches = entry.input->readingCount == readingLength;
    facts.push_back({covered, readingMatches && covered <= readingLength,
                     readingMatches && covered > readingLength, containsKanji(entry.input->text),
                     isKanaForm(entry.key, kanaKeyList)});
  }
  return facts;
}

ListFacts Scoring::listFacts(std::span<const TextFacts> facts, float rareBelow) const {
  ListFacts list;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const Input& input = *entries[index].input;
    if (facts[index].exact && facts[index].kanji) {
      list.plainKanjiWord = list.plainKanjiWord || !hasProperNoun(input);
      list.commonKanjiWord = list.commonKanjiWord || !hasRareToken(input, rareBelow);
    }
    list.wholeWord = list.wholeWord || isWholeWord(shapeOf(input), readingLength);
  }
  return list;
}

std::optional<std::size_t> Scoring::scoreAndFindTop(std::span<const TextFacts> facts,
                                                    const RankWeights& weights) {
  std::optional<std::size_t> top;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    Entry& entry = entries[index];
    entry.score = total(entry.features, weights);
    if (facts[index].exact && !facts[index].kana &&
        (!top || scoresAbove(entry.score, entries[*top].score))) {
      top = index;
    }
  }
  return top;
}

void Scoring::setTextFeatures(std::span<const TextFacts> facts, const ListFacts& list,
                              std::optional<std::size_t> top, const RankWeights& weights) {
  const std::optional<CandidateShape> topShape =
      top ? std::optional(shapeOf(*entries[*top].input)) : std::nullopt;
  const auto demotionTop = topShape ? DemotionTop::of(*topShape) : DemotionTop{};

  for (std::size_t index = 0; index < entries.size(); ++index) {
    Entry& entry = entries[index];
    const TextFacts& fact = facts[index];
    const Input& input = *entry.input;
    const CandidateShape shape = shapeOf(input);
    Features& features = entry.features;
    features.partial = input.readingCount < readingLength ? 1 : 0;
    if (fact.prediction) {
      features.predChars =
          static_cast<float>(std::min(fact.coverage - readingLength, maxPredChars));
    }
    features.exactWord = fact.exact && isWholeWordText(input.text) ? 1 : 0;
    features.kanaAsIs = fact.kana ? 1 : 0;
    features.properNoun = list.plainKanjiWord && hasProperNoun(input) ? 1 : 0;
    features.rareWord =
        list.commonKanjiWord && input.tokens.size() >= 2 && hasRareToken(input, weights.rareBelow)
            ? 1
            : 0;
    features.longerWord = topShape && extendsTop(shape, *topShape, readingLength) ? 1 : 0;
    // Keys are unique, so a different index is a different text.
    features.junk =
        top && fact.exact && index != *top && isDemoted(shape, demotionTop, list.wholeWord) ? 1 : 0;
    features.finished =
        fact.exact && input.tokens.size() >= 2 && isSentenceEnding(input.tokens.back().word) ? 1
                                                                                             : 0;
    features.tsuEnd = features.predChars > 0 && hasSuffix(input.text, smallTsu) ? 1 : 0;
    entry.score = total(features, weights);
  }
}

// The products added one at a time in the table's order. Unrolled at compile time, so each
// member is read at a fixed offset, as a hand-written sum would.
template <std::size_t... index>
float weightedSum(const Features& features, const RankWeights& weights,
                  std::index_sequence<index...>) {
  float sum = 0;
  ((sum += features.*rankFeatures[index].value * weights.*rankFeatures[index].weight), ...);
  return sum;
}

template <typename Predicate>
void moveFirstAfter(std::vector<const Entry*>& entries, std::int64_t slot, Predicate matches) {
  if (slot < 1 || static_cast<std::uint64_t>(slot) >= entries.size()) {
    return;
  }
  const auto head = entries.begin() + static_cast<std::ptrdiff_t>(slot);
  if (std::any_of(entries.begin(), head, matches)) {
    return;
  }
  const auto found = std::find_if(head, entries.end(), matches);
  if (found != entries.end()) {
    std::rotate(head - 1, found, found + 1);
  }
}

} // namespace

float total(const Features& features, const RankWeights& weights) {
  return weightedSum(features, weights, std::make_index_sequence<rankFeatures.size()>());
}

std::vector<Scored> score(std::span<const Input> normal, std::span<const Input> neural,
                          std::span<const Input> context, std::span<const Input> fixed,
                          std::string_view reading, const KanaForms& kana, bool digitContext,
                          const RankWeights& weights) {
  const Scoring scoring(normal, neural, context, fixed, reading, kana, digitContext, weights);
  std::vector<Scored> scored;
  scored.reserve(scoring.entries.size());
  for (const Entry& entry : scoring.entries) {
    scored.push_back({entry.input->text, entry.source, *entry.input, entry.features, entry.score});
  }
  return scored;
}

std::vector<Source> arrange(std::span<const Input> normal, std::span<const Input> neural,
                            std::span<const Input> context, std::span<const Input> fixed,
                            std::string_view reading, const KanaForms& kana, bool digitContext,
                            const RankWeights& weights) {
  const Scoring scoring(normal, neural, context, fixed, reading, kana, digitContext, weights);
  std::vector<const Entry*> order;
  order.reserve(scoring.entries.size());
  for (const Entry& entry : scoring.entries) {
    order.push_back(&entry);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Entry* a, const Entry* b) { return scoresAbove(a->score, b->score); });

  // A fixed candidate gives way to an engine candidate that differs only in voicing marks and
  // is valued at least as high.
  const auto isValuedFixed = [](const Entry* entry) {
    return entry->features.fixed > 0 && finiteValue(entry->input->value).has_value();
  };
  if (std::any_of(order.begin(), order.end(), isValuedFixed)) {
    std::unordered_map<std::string, float> keptValue;
    for (const Entry* entry : order) {
      const auto value = finiteValue(entry->input->value);
      if (entry->features.fixed == 0 && value) {
        const auto [at, added] = keptValue.try_emplace(foldKey(entry->input->text), *value);
        at->second = std::max(at->second, *value);
      }
    }
    std::erase_if(order, [&](const Entry* entry) {
      if (!isValuedFixed(entry)) {
        return false;
      }
      const auto found = keptValue.find(foldKey(entry->input->text));
      return found != keptValue.end() && found->second >= *entry->input->value;
    });
  }

  const auto japanese = std::find_if(order.begin(), order.end(), [](const Entry* entry) {
    return containsKanaOrKanji(entry->input->text);
  });
  if (japanese != order.end()) {
    std::rotate(order.begin(), japanese, japanese + 1);
  }

  const std::int64_t readingLength = scoring.readingLength;
  moveFirstAfter(order, weights.predictionSlot, [&](const Entry* entry) {
    return entry->input->readingCount == readingLength &&
           coverage(entry->input->tokens) > readingLength;
  });
  moveFirstAfter(order, weights.fixedSlot,
                 [](const Entry* entry) { return entry->features.fixed > 0; });

  std::vector<Source> sources;
  sources.reserve(order.size());
  for (const Entry* entry : order) {
    sources.push_back(entry->source);
  }
  return sources;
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
  return character.size() == 1 && isAsciiDigit(character.front());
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
