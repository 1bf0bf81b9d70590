#pragma once
// The weights of the candidate ranker: one per ranking feature, the value below which a word
// counts as rare, and the 1-based positions to which the first prediction and the first fixed
// candidate are moved. Two built-in sets; the host may store and load others as JSON.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/input/RankFeatures.h"

namespace tessel {

// A default-built set, the blank that the JSON reader fills, has every weight 0 and no prediction
// slot; fixed, fixedRank, asTypedWord and fixedSlot take their defaults. Sets are written with
// designated initialisers.
struct RankWeights {
  float normal = 0;
  float neural = 0;
  float neuralTop = 0;
  float context = 0;
  float digitGap = 0;
  float normalGap = 0;
  float predChars = 0;
  float partial = 0;
  float exactWord = 0;
  float kanaAsIs = 0;
  float properNoun = 0;
  float rareWord = 0;
  // A token whose value is not 0 and below this, in a word with a kanji, is rare.
  float rareBelow = 0;
  float junk = 0;
  float longerWord = 0;
  float finished = 0;
  float tsuEnd = 0;
  std::int64_t predictionSlot = 0; // 1-based position of the first prediction
  float fixed = defaultFixed;
  float fixedRank = defaultFixedRank;
  float asTypedWord = defaultAsTypedWord;
  std::int64_t fixedSlot = defaultFixedSlot; // 1-based position of the first fixed candidate

  static constexpr float defaultFixed = -1.0f;
  static constexpr float defaultFixedRank = 1.0f;
  static constexpr float defaultAsTypedWord = -1.0f;
  static constexpr std::int64_t defaultFixedSlot = 3;

  // The tuned set and the starting set, built once.
  static const RankWeights& tuned();
  static const RankWeights& start();

  bool operator==(const RankWeights&) const = default;
};

// One ranking feature: its name, which is also the JSON name of its weight, its value in the
// features of a candidate and its weight.
struct RankFeature {
  std::string_view name;
  float Ranker::Features::*value;
  float RankWeights::*weight;
};

// Every feature once, in the order Ranker::total sums them. The order fixes how the float sum
// rounds, and with it which of two close candidates goes first: add at the end, never reorder.
inline constexpr auto rankFeatures = std::to_array<RankFeature>({
    {"normal", &Ranker::Features::normal, &RankWeights::normal},
    {"neural", &Ranker::Features::neural, &RankWeights::neural},
    {"neuralTop", &Ranker::Features::neuralTop, &RankWeights::neuralTop},
    {"context", &Ranker::Features::context, &RankWeights::context},
    {"digitGap", &Ranker::Features::digitGap, &RankWeights::digitGap},
    {"normalGap", &Ranker::Features::normalGap, &RankWeights::normalGap},
    {"fixed", &Ranker::Features::fixed, &RankWeights::fixed},
    {"fixedRank", &Ranker::Features::fixedRank, &RankWeights::fixedRank},
    {"asTypedWord", &Ranker::Features::asTypedWord, &RankWeights::asTypedWord},
    {"predChars", &Ranker::Features::predChars, &RankWeights::predChars},
    {"partial", &Ranker::Features::partial, &RankWeights::partial},
    {"exactWord", &Ranker::Features::exactWord, &RankWeights::exactWord},
    {"kanaAsIs", &Ranker::Features::kanaAsIs, &RankWeights::kanaAsIs},
    {"properNoun", &Ranker::Features::properNoun, &RankWeights::properNoun},
    {"rareWord", &Ranker::Features::rareWord, &RankWeights::rareWord},
    {"junk", &Ranker::Features::junk, &RankWeights::junk},
    {"longerWord", &Ranker::Features::longerWord, &RankWeights::longerWord},
    {"finished", &Ranker::Features::finished, &RankWeights::finished},
    {"tsuEnd", &Ranker::Features::tsuEnd, &RankWeights::tsuEnd},
});

namespace detail {

// The JSON fields of the feature weights, one per entry of rankFeatures.
template <std::size_t... index> constexpr auto featureWeightFields(std::index_sequence<index...>) {
  return std::tuple{field(rankFeatures[index].name, rankFeatures[index].weight)...};
}

} // namespace detail

// JSON: all 22 members required; weights are read and written as 32-bit floats.
template <>
inline constexpr auto jsonFields<RankWeights> =
    std::tuple_cat(detail::featureWeightFields(std::make_index_sequence<rankFeatures.size()>()),
                   std::tuple{field("rareBelow", &RankWeights::rareBelow),
                              field("predictionSlot", &RankWeights::predictionSlot),
                              field("fixedSlot", &RankWeights::fixedSlot)});

} // namespace tessel
