/*
 * Guesses the holding hand from motion samples with a single threshold, and shifts that threshold
 * when past guesses were wrong. Samples are averaged by value, the mean goes through the margin
 * band and then through classify. A personal rule is used unchanged; otherwise a copy of the
 * built-in rule is adapted to the recent misses.
 */
#include "TesselCore/geometry/HandRule.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace tessel::HandLab {

namespace {

// The value at index count / 2 of the values in ascending order (the upper middle one).
double median(std::vector<double> values) {
  // The values must not be empty; adapted makes sure of that by asking for missesToAdapt values
  // first.
  const auto sorted = sortedAscending(std::move(values));
  return sorted[sorted.size() / 2];
}

} // namespace

Rule::Rule(std::string feature, double threshold, bool rightAbove, std::optional<double> margin)
    : feature(std::move(feature)), threshold(threshold), rightAbove(rightAbove), margin(margin) {}

Rule::Rule(const Split& split)
    : feature(toRaw(split.feature)), threshold(split.threshold), rightAbove(split.rightAbove) {}

std::optional<double> Rule::value(std::span<const Sample> samples) const {
  const auto named = fromRaw<Feature>(feature);
  if (!named) {
    return std::nullopt;
  }
  return mean(*named, samples, decideAt);
}

std::optional<Hand> Rule::predict(double value) const {
  // A distance equal to the margin is decided. A not-a-number value fails this test and goes on to
  // classify, where it is not above.
  if (margin && std::abs(value - threshold) < *margin) {
    return std::nullopt;
  }
  return classify(value, threshold, rightAbove);
}

std::optional<Hand> Rule::predict(std::span<const Sample> samples) const {
  const auto found = value(samples);
  if (!found) {
    return std::nullopt;
  }
  return predict(*found);
}

std::optional<std::string> Rule::encoded() const {
  return encodeJson(*this);
}

std::optional<Rule> Rule::decode(const std::optional<std::string>& text) {
  if (!text) {
    return std::nullopt;
  }
  return decodeJson<Rule>(*text);
}

const Rule& sharedRule() {
  static const Rule rule{"gx", 0.009, true, 0.05};
  return rule;
}

Rule effectiveRule(const std::optional<Rule>& personal, const std::vector<Miss>& misses) {
  return personal ? *personal : adapted(sharedRule(), misses);
}

Rule adapted(const Rule& rule, const std::vector<Miss>& misses) {
  // Only the newest misses count, so older ones can neither move the threshold nor affect which
  // hand has the majority.
  const std::size_t first = misses.size() > missLimit ? misses.size() - missLimit : 0;
  std::vector<double> right;
  std::vector<double> left;
  for (std::size_t index = first; index < misses.size(); ++index) {
    (misses[index].hand == Hand::right ? right : left).push_back(misses[index].value);
  }
  // For the built-in rule this is 0.05 + 0.01 = 0.06. Right-hand misses of -0.02, -0.01 and 0 have
  // the median -0.01, so the threshold moves from 0.009 to -0.07 and a value of -0.01 is then
  // guessed as right.
  const double band = rule.margin.value_or(0) + 0.01;
  Rule result = rule;
  // Moves the threshold to `bound` when that widens the region of the majority hand; `lower`
  // says whether that region grows by lowering the threshold.
  const auto widen = [&](double bound, bool lower) {
    if (std::isnan(bound)) {
      return;
    }
    result.threshold = lower ? std::min(rule.threshold, bound) : std::max(rule.threshold, bound);
  };
  // With equal counts neither branch runs and the rule stays as it was.
  if (right.size() >= missesToAdapt && left.size() < right.size()) {
    const double med = median(right);
    widen(rule.rightAbove ? med - band : med + band, rule.rightAbove);
  } else if (left.size() >= missesToAdapt && right.size() < left.size()) {
    const double med = median(left);
    widen(rule.rightAbove ? med + band : med - band, !rule.rightAbove);
  }
  return result;
}

bool autoOn(const PreferenceSuite* store, bool duo) {
  if (store == nullptr) {
    return duo;
  }
  // A stored false wins even when duo is true.
  return store->boolean(autoKey).value_or(duo);
}

} // namespace tessel::HandLab
