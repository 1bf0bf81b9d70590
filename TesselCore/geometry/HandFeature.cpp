/*
 * Searches labelled recordings for the threshold on each motion quantity that best tells the right
 * hand from the left. Each recording is first reduced to the mean of a quantity up to a time
 * bound, and bestSplit then tries candidate thresholds in both directions. The splits function
 * runs that search once on all recordings and once more for each recording left out, then ranks
 * the results. Search and prediction share classify, so both treat ties and not-a-number values
 * alike.
 */
#include "TesselCore/geometry/HandFeature.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tessel::HandLab {

namespace {

// One recording's feature value and whether the right hand held the phone.
struct Labelled {
  double value = 0;
  bool right = false;
};

struct Best {
  double threshold = 0;
  bool rightAbove = true;
  int correct = 0;
};

bool classifiesCorrectly(const Labelled& pair, double threshold, bool rightAbove) {
  return (classify(pair.value, threshold, rightAbove) == Hand::right) == pair.right;
}

// Candidate thresholds in order: below the smallest value, between each pair of unequal
// neighbours, above the largest. Each threshold with direction true, then false; the first
// with the highest count wins. `skip` leaves one pair out (leave-one-out); none when past the end.
std::optional<Best> bestSplit(std::span<const Labelled> pairs, std::size_t skip) {
  std::vector<double> values;
  values.reserve(pairs.size());
  for (std::size_t index = 0; index < pairs.size(); ++index) {
    // The index refers to the original pairs, so this filter has to run before sorting, and the
    // counting loop below must repeat it.
    if (index != skip) {
      values.push_back(pairs[index].value);
    }
  }
  // Happens without recordings, and also when the only pair is the one left out.
  if (values.empty()) {
    return std::nullopt;
  }
  values = sortedAscending(std::move(values));
  // The two outer candidates put every ordinary value on one side, so a rule that always names the
  // same hand can win. For the values 1 and 2 the candidates are 0, 1.5 and 3.
  std::vector<double> candidates{values.front() - 1.0};
  for (std::size_t index = 1; index < values.size(); ++index) {
    const double a = values[index - 1];
    const double b = values[index];
    // A not-a-number neighbour compares unequal and adds a not-a-number candidate. No value is
    // above such a threshold, so it acts like one above the largest value.
    if (!(a == b)) {
      candidates.push_back((a + b) * 0.5);
    }
  }
  candidates.push_back(values.back() + 1.0);

  std::optional<Best> best;
  for (const double threshold : candidates) {
    for (const bool rightAbove : {true, false}) {
      int count = 0;
      for (std::size_t index = 0; index < pairs.size(); ++index) {
        if (index != skip && classifiesCorrectly(pairs[index], threshold, rightAbove)) {
          ++count;
        }
      }
      // The strict comparison keeps the earliest candidate on a tie, so the result depends on the
      // order of both loops above.
      if (!best || count > best->correct) {
        best = Best{threshold, rightAbove, count};
      }
    }
  }
  return best;
}

double ratio(int part, int total) {
  return total == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(total);
}

} // namespace

std::string_view title(Feature feature) {
  switch (feature) {
  case Feature::gx:
    return "左右の傾き（重力 x）";
  case Feature::gy:
    return "前後の傾き（重力 y）";
  case Feature::gz:
    return "寝かせ具合（重力 z）";
  case Feature::roll:
    return "ひねり（roll）";
  case Feature::pitch:
    return "起こし具合（pitch）";
  case Feature::rz:
    return "回る速さ（z）";
  }
  return "";
}

double valueIn(const Sample& sample, Feature feature) {
  switch (feature) {
  case Feature::gx:
    return sample.gx;
  case Feature::gy:
    return sample.gy;
  case Feature::gz:
    return sample.gz;
  case Feature::roll:
    return sample.roll;
  case Feature::pitch:
    return sample.pitch;
  case Feature::rz:
    return sample.rz;
  }
  return 0;
}

std::optional<double> mean(Feature feature, std::span<const Sample> samples, double until) {
  double sum = 0;
  std::size_t count = 0;
  for (const auto& sample : samples) {
    if (sample.t <= until) {
      sum += valueIn(sample, feature);
      ++count;
    }
  }
  // Also keeps the division below from having a zero divisor.
  if (count == 0) {
    return std::nullopt;
  }
  return sum / static_cast<double>(count);
}

double Split::rate() const {
  return ratio(correct, total);
}

double Split::heldOutRate() const {
  return ratio(heldOutCorrect, total);
}

std::optional<double> value(Feature feature, const Session& session, double until) {
  return mean(feature, session.samples, until);
}

Hand classify(double value, double threshold, bool rightAbove) {
  return (value > threshold) == rightAbove ? Hand::right : Hand::left;
}

std::vector<Split> splits(std::span<const Session> sessions, double until) {
  std::vector<Split> result;
  for (const Feature feature : allCases<Feature>()) {
    std::vector<Labelled> pairs;
    for (const auto& session : sessions) {
      if (const auto found = value(feature, session, until)) {
        pairs.push_back({*found, session.hand == Hand::right});
      }
    }
    // An index one past the end matches no pair, so this search uses all of them.
    const auto best = bestSplit(pairs, pairs.size());
    if (!best) {
      continue;
    }
    // Each recording is judged by a split that never saw it, which exposes thresholds that fit
    // only their own data. When no other recording remains there is no split, and the recording
    // counts as a miss.
    int heldOut = 0;
    for (std::size_t index = 0; index < pairs.size(); ++index) {
      const auto without = bestSplit(pairs, index);
      if (without && classifiesCorrectly(pairs[index], without->threshold, without->rightAbove)) {
        ++heldOut;
      }
    }
    result.push_back(Split{feature, best->threshold, best->rightAbove, best->correct,
                           static_cast<int>(pairs.size()), heldOut});
  }
  // Stability matters: splits equal in both rates stay in the order of allCases. Both rates are
  // finite because a feature without pairs was skipped above, so the comparison is a valid
  // ordering.
  std::ranges::stable_sort(result, [](const Split& x, const Split& y) {
    if (x.heldOutRate() != y.heldOutRate()) {
      return x.heldOutRate() > y.heldOutRate();
    }
    return x.rate() > y.rate();
  });
  return result;
}

std::optional<Hand> predict(const Session& session, const Split& split, double until) {
  const auto found = value(split.feature, session, until);
  if (!found) {
    return std::nullopt;
  }
  return classify(*found, split.threshold, split.rightAbove);
}

} // namespace tessel::HandLab
