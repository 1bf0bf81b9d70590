#include "TesselCore/input/RankWeights.h"

#include <cstddef>

namespace tessel {
namespace {

// No name, feature or weight twice in rankFeatures.
constexpr bool noEntryRepeats() {
  for (std::size_t first = 0; first < rankFeatures.size(); ++first) {
    for (std::size_t second = first + 1; second < rankFeatures.size(); ++second) {
      const RankFeature& a = rankFeatures[first];
      const RankFeature& b = rankFeatures[second];
      if (a.name == b.name || a.value == b.value || a.weight == b.weight) {
        return false;
      }
    }
  }
  return true;
}

static_assert(noEntryRepeats());
// Every member of Features is a float, so a feature left out of the table shows in the size.
static_assert(sizeof(Ranker::Features) == rankFeatures.size() * sizeof(float));

} // namespace

const RankWeights& RankWeights::tuned() {
  static const RankWeights weights{
      .normal = 1.5f,
      .neural = 0.1f,
      .neuralTop = 1.5f,
      .context = 0.3f,
      .digitGap = -1.0f,
      .normalGap = 0.0f,
      .predChars = -3.0f,
      .partial = -3.0f,
      .exactWord = -0.3f,
      .kanaAsIs = -0.1f,
      .properNoun = -0.5f,
      .rareWord = -2.0f,
      .rareBelow = -13.0f,
      .junk = -0.3f,
      .longerWord = 3.0f,
      .finished = 0.3f,
      .tsuEnd = -1.0f,
      .predictionSlot = 2,
      .fixed = 0.0f,
      .fixedRank = 1.0f,
      .asTypedWord = -1.0f,
      .fixedSlot = 2,
  };
  return weights;
}

// fixed, fixedRank, asTypedWord and fixedSlot keep their defaults.
const RankWeights& RankWeights::start() {
  static const RankWeights weights{
      .normal = 1.0f,
      .neural = 1.0f,
      .neuralTop = 1.0f,
      .context = 1.0f,
      .digitGap = 0.0f,
      .normalGap = 0.0f,
      .predChars = -0.2f,
      .partial = -1.0f,
      .exactWord = 0.3f,
      .kanaAsIs = -0.3f,
      .properNoun = -0.5f,
      .rareWord = -0.5f,
      .rareBelow = -13.5f,
      .junk = -1.0f,
      .longerWord = 0.3f,
      .finished = 0.3f,
      .tsuEnd = -1.0f,
      .predictionSlot = 5,
  };
  return weights;
}

} // namespace tessel
