#pragma once
// The weights of the candidate ranker: one per ranking feature, the value below which a word
// counts as rare, and the 1-based positions to which the first prediction and the first fixed
// candidate are moved. Two built-in sets; the host may store and load others as JSON.

#include <cstdint>

#include "TesselCore/base/JsonFields.h"

namespace tessel {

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

  // All weights 0 and no prediction slot, the last four at their defaults: the blank that the
  // JSON reader fills.
  RankWeights() = default;
  // The first 18 fields in order; the last four take their defaults.
  RankWeights(float normal, float neural, float neuralTop, float context, float digitGap,
              float normalGap, float predChars, float partial, float exactWord, float kanaAsIs,
              float properNoun, float rareWord, float rareBelow, float junk, float longerWord,
              float finished, float tsuEnd, std::int64_t predictionSlot);

  // The tuned set and the starting set, built once.
  static const RankWeights& tuned();
  static const RankWeights& start();

  bool operator==(const RankWeights&) const = default;
};

// JSON: all 22 members required; weights are read and written as 32-bit floats.
template <>
inline constexpr auto jsonFields<RankWeights> = std::tuple{
    field("normal", &RankWeights::normal),
    field("neural", &RankWeights::neural),
    field("neuralTop", &RankWeights::neuralTop),
    field("context", &RankWeights::context),
    field("digitGap", &RankWeights::digitGap),
    field("normalGap", &RankWeights::normalGap),
    field("predChars", &RankWeights::predChars),
    field("partial", &RankWeights::partial),
    field("exactWord", &RankWeights::exactWord),
    field("kanaAsIs", &RankWeights::kanaAsIs),
    field("properNoun", &RankWeights::properNoun),
    field("rareWord", &RankWeights::rareWord),
    field("rareBelow", &RankWeights::rareBelow),
    field("junk", &RankWeights::junk),
    field("longerWord", &RankWeights::longerWord),
    field("finished", &RankWeights::finished),
    field("tsuEnd", &RankWeights::tsuEnd),
    field("predictionSlot", &RankWeights::predictionSlot),
    field("fixed", &RankWeights::fixed),
    field("fixedRank", &RankWeights::fixedRank),
    field("asTypedWord", &RankWeights::asTypedWord),
    field("fixedSlot", &RankWeights::fixedSlot),
};

} // namespace tessel
