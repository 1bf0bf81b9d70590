#pragma once
// The features by which the ranker scores one candidate. Each has a weight of the same name in
// RankWeights; rankFeatures there lists the pairs in the order the score sums them.

namespace tessel::Ranker {

struct Features {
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
  float junk = 0;
  float longerWord = 0;
  float finished = 0;
  float tsuEnd = 0;
  float fixed = 0;
  float fixedRank = 0;
  float asTypedWord = 0;

  bool operator==(const Features&) const = default;
};

} // namespace tessel::Ranker
