#pragma once
// Orders one reading's candidates from four lists (normal engine, neural engine, context source,
// fixed candidates) by a weighted sum of 19 features, then applies a few placement rules. The
// lists come from the host: a value that is not finite counts as absent, and a score that is
// not a number sorts after every other. No state between calls.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/input/ClauseToken.h"
#include "TesselCore/input/NeuralPick.h"
#include "TesselCore/input/RankFeatures.h"
#include "TesselCore/input/RankWeights.h"

namespace tessel::Ranker {

// A position in one of the four input lists.
struct Source {
  enum class List { normal, neural, context, fixed };
  List list = List::normal;
  std::size_t index = 0;

  static Source normal(std::size_t index) { return {List::normal, index}; }
  static Source neural(std::size_t index) { return {List::neural, index}; }
  static Source context(std::size_t index) { return {List::context, index}; }
  static Source fixed(std::size_t index) { return {List::fixed, index}; }
  bool operator==(const Source&) const = default;
};

// One candidate of an input list.
struct Input {
  std::string text;
  std::int64_t readingCount = 0; // reading characters the candidate converts
  std::vector<ClauseToken> tokens;
  std::optional<float> value; // the engine's score of the whole candidate; higher is better

  bool operator==(const Input&) const = default;
};

// One merged entry: a distinct text, where it was first met, and its features and score.
struct Scored {
  std::string text;
  Source source;
  Input input;
  Features features;
  float score = 0;
};

// Gaps are capped here, and entries missing from a gap table get it.
inline constexpr float maxGap = 8;
// Predictions are rewarded for at most this many characters beyond the reading.
inline constexpr std::int64_t maxPredChars = 4;
// The part-of-speech ids of proper nouns.
inline constexpr std::int64_t firstProperNoun = 1288;
inline constexpr std::int64_t lastProperNoun = 1294;
inline constexpr std::size_t contextDigitTail = 6;
inline constexpr std::size_t contextKanaTail = 3;

// The sources of the candidates in display order.
std::vector<Source> arrange(std::span<const Input> normal, std::span<const Input> neural,
                            std::span<const Input> context, std::span<const Input> fixed,
                            std::string_view reading, const KanaForms& kana, bool digitContext,
                            const RankWeights& weights);

// The merged entries in merge order (normal, neural, context, then new fixed texts).
std::vector<Scored> score(std::span<const Input> normal, std::span<const Input> neural,
                          std::span<const Input> context, std::span<const Input> fixed,
                          std::string_view reading, const KanaForms& kana, bool digitContext,
                          const RankWeights& weights);

// The weighted sum, accumulated in 32-bit floats in the order of rankFeatures.
float total(const Features& features, const RankWeights& weights);

// Two or more single-kanji tokens, or one whose value is below the threshold.
bool isBroken(const Input& input, float belowValue);

// The last character is an ASCII digit.
bool isDigitTail(std::string_view text);

// The last 6 characters of a trailing run of ASCII digits, or the last 3 of a trailing run of
// hiragana; otherwise empty.
std::string contextTail(std::string_view text);

bool isProperNoun(std::int64_t partOfSpeech);

} // namespace tessel::Ranker
