#pragma once
// The rule that guesses the holding hand from motion samples: one threshold on one feature,
// with an undecided band around it; the built-in rule and its adaptation to wrong guesses; and
// the switch that turns automatic guessing on.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/PreferenceSuite.h"
#include "TesselCore/geometry/HandFeature.h"
#include "TesselCore/geometry/HandLab.h"

namespace tessel::HandLab {

struct Rule {
  std::string feature;          // raw value of a Feature; any other text never guesses
  double threshold = 0;         // the boundary value
  bool rightAbove = true;       // whether a value above the threshold means the right hand
  std::optional<double> margin; // half-width of the undecided band; absent: no band

  Rule() = default;
  Rule(std::string feature, double threshold, bool rightAbove,
       std::optional<double> margin = std::nullopt);
  // The split's feature, threshold and direction, without a margin.
  explicit Rule(const Split& split);

  // The feature's mean over the samples up to decideAt; absent when the feature text names no
  // feature or no sample counts.
  std::optional<double> value(std::span<const Sample> samples) const;
  // Absent inside the margin band (|v - threshold| < margin); else the classification test.
  std::optional<Hand> predict(double value) const;
  // The guess for the samples; absent when there is no value or it lies inside the band.
  std::optional<Hand> predict(std::span<const Sample> samples) const;

  // Compact JSON text; absent when the threshold or margin is not finite.
  std::optional<std::string> encoded() const;
  // The rule in the text; absent for no text or one that does not read as a rule.
  static std::optional<Rule> decode(const std::optional<std::string>& text);

  bool operator==(const Rule&) const = default;
};

// The built-in rule: gx above 0.009 means the right hand, undecided within 0.05 of it.
const Rule& sharedRule();

// The personal rule when there is one; else the built-in rule adapted to the misses.
Rule effectiveRule(const std::optional<Rule>& personal, const std::vector<Miss>& misses);

// The rule with its threshold moved so that the median of the last missLimit misses of the
// majority hand (at least missesToAdapt of them, more than of the other hand) lies 0.01 beyond
// the margin band on that hand's side. The threshold only ever widens that hand's region.
Rule adapted(const Rule& rule, const std::vector<Miss>& misses);

// Whether automatic guessing is on: the boolean stored under autoKey, else `duo` (on by default
// on the foldable duo class only).
bool autoOn(const PreferenceSuite* store, bool duo);

} // namespace tessel::HandLab

namespace tessel {

template <>
inline constexpr auto jsonFields<HandLab::Rule> = std::tuple{
    field("feature", &HandLab::Rule::feature), field("threshold", &HandLab::Rule::threshold),
    field("rightAbove", &HandLab::Rule::rightAbove), field("margin", &HandLab::Rule::margin)};

} // namespace tessel
