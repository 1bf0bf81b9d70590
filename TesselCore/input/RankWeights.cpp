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

RankWeights::RankWeights(float normal, float neural, float neuralTop, float context, float digitGap,
                         float normalGap, float predChars, float partial, float exactWord,
                         float kanaAsIs, float properNoun, float rareWord, float rareBelow,
                         float junk, float longerWord, float finished, float tsuEnd,
                         std::int64_t predictionSlot)
    : normal(normal), neural(neural), neuralTop(neuralTop), context(context), digitGap(digitGap),
      normalGap(normalGap), predChars(predChars), partial(partial), exactWord(exactWord),
      kanaAsIs(kanaAsIs), properNoun(properNoun), rareWord(rareWord), rareBelow(rareBelow),
      junk(junk), longerWord(longerWord), finished(finished), tsuEnd(tsuEnd),
      predictionSlot(predictionSlot) {}

const RankWeights& RankWeights::tuned() {
  static const RankWeights weights = [] {
    RankWeights set(1.5f, 0.1f, 1.5f, 0.3f, -1.0f, 0.0f, -3.0f, -3.0f, -0.3f, -0.1f, -0.5f, -2.0f,
                    -13.0f, -0.3f, 3.0f, 0.3f, -1.0f, 2);
    set.fixed = 0.0f;
    set.fixedRank = 1.0f;
    set.asTypedWord = -1.0f;
    set.fixedSlot = 2;
    return set;
  }();
  return weights;
}

const RankWeights& RankWeights::start() {
  static const RankWeights weights(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, -0.2f, -1.0f, 0.3f, -0.3f,
                                   -0.5f, -0.5f, -13.5f, -1.0f, 0.3f, 0.3f, -1.0f, 5);
  return weights;
}

} // namespace tessel
