/*
 * Checks a threshold rule that guesses the right or left hand from timed samples. The samples are
 * reduced to one value, which is compared with the threshold and, if present, a margin around it.
 * Recorded misses then feed back through adapted() and effectiveRule(), which shift the threshold.
 * The two helpers build samples and misses, and the tests share no mutable state.
 */
#include "TesselCore/geometry/HandRule.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/testing/NonFinite.h"

namespace tessel::HandLab {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Rule
// and not move into the unnamed one below.
void PrintTo(const Rule& rule, std::ostream* out) {
  *out << rule.feature << " threshold " << rule.threshold << " rightAbove " << rule.rightAbove
       << " margin ";
  // An absent margin prints as "none" because it compares unequal to a margin of 0.
  if (rule.margin) {
    *out << *rule.margin;
  } else {
    *out << "none";
  }
}

namespace {

using nonfinite::nan;

std::vector<Sample> gx(std::vector<std::pair<double, double>> timesAndValues) {
  std::vector<Sample> samples;
  for (const auto& [t, value] : timesAndValues) {
    samples.push_back(Sample{t, value});
  }
  return samples;
}

// Right misses come first and so count as the older ones, which matters where the list is cut to
// its newest entries.
std::vector<Miss> misses(std::vector<double> right, std::vector<double> left) {
  std::vector<Miss> result;
  for (const double value : right) {
    result.push_back({value, Hand::right});
  }
  for (const double value : left) {
    result.push_back({value, Hand::left});
  }
  return result;
}

TEST(HandLabRule, PredictsOutsideTheMarginBand) {
  // 0.5 and 0.25 are exact in binary, so the band edges 0.25 and 0.75 can be tested exactly: both
  // edges already give a hand, while 0.7 gives none.
  const Rule banded{"gx", 0.5, true, 0.25};
  // Without a margin there is no undecided band. The threshold itself counts as not above, and so
  // does a value that is not a number.
  const Rule plain{"gx", 0.5, true};
  const Rule plainBelow{"gx", 0.5, false};
  const struct {
    const Rule& rule;
    double value;
    std::optional<Hand> expected;
  } cases[] = {
      {banded, 0.75, Hand::right}, {banded, 0.25, Hand::left},      {banded, 0.5, std::nullopt},
      {banded, 0.7, std::nullopt}, {banded, 0.8, Hand::right},      {banded, 0.2, Hand::left},
      {plain, 0.5, Hand::left},    {plain, 0.5000001, Hand::right}, {plainBelow, 0.5, Hand::right},
      {plain, nan, Hand::left},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.rule.predict(c.value), c.expected) << c.value;
  }
}

TEST(HandLabRule, SharedRuleGuessesFromSamplesUpToTheDecisionTime) {
  const auto& rule = sharedRule();
  EXPECT_EQ(rule, (Rule{"gx", 0.009, true, 0.05}));
  // With threshold 0.009 and margin 0.05 the band runs from -0.041 to 0.059. The averages 0.03,
  // 0.07 and -0.05 thus give none, right and left. The sample at 0.21 comes too late; counting its
  // 5 would turn the third case to the right.
  const struct {
    std::vector<Sample> samples;
    std::optional<Hand> expected;
  } cases[] = {
      {gx({{0.0, 0.02}, {0.1, 0.04}}), std::nullopt},
      {gx({{0.0, 0.07}}), Hand::right},
      {gx({{0.1, -0.05}, {0.2, -0.05}, {0.21, 5}}), Hand::left},
      {gx({{0.25, 0.07}, {nan, 0.07}}), std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rule.predict(c.samples), c.expected);
  }
  EXPECT_EQ(rule.value(gx({{0.0, 0.02}, {0.2, 0.04}})), 0.03);
  // No value can be had for this feature from the samples, so predict() has nothing to compare and
  // stays undecided.
  const Rule unknown{"rx", 0, true};
  EXPECT_EQ(unknown.value(gx({{0.0, 1}})), std::nullopt);
  EXPECT_EQ(unknown.predict(gx({{0.0, 1}})), std::nullopt);
}

TEST(HandLabRule, MadeFromASplit) {
  // The split's last three numbers do not reach the rule, and the margin stays absent.
  EXPECT_EQ(Rule(Split{Feature::pitch, -0.25, false, 3, 4, 2}), (Rule{"pitch", -0.25, false}));
}

TEST(HandLabRule, JsonTextRoundTrips) {
  for (const auto& rule : {sharedRule(), Rule{"rz", -1.5, false}}) {
    EXPECT_EQ(Rule::decode(rule.encoded()), rule);
  }
  EXPECT_EQ((Rule{"gx", 1, true}.encoded()),
            R"({"feature":"gx","rightAbove":true,"threshold":1.0})");
  // JSON has no number for NaN or infinity, so the whole encoding fails rather than dropping the
  // member.
  EXPECT_EQ((Rule{"gx", nan, true}.encoded()), std::nullopt);
  EXPECT_EQ((Rule{"gx", 0, true, std::numeric_limits<double>::infinity()}.encoded()), std::nullopt);
  // A null margin reads as absent, and the feature name is not checked against a known set.
  EXPECT_EQ(
      Rule::decode(R"({"threshold":2,"feature":"whatever","rightAbove":false,"margin":null})"),
      (Rule{"whatever", 2, false}));
  // In turn: no text, text that is not JSON, a missing member, a number for a boolean, a string
  // for a number, and a number too large for a double.
  for (const std::optional<std::string>& text :
       {std::optional<std::string>{}, std::optional<std::string>{"x"},
        std::optional<std::string>{R"({"feature":"gx","threshold":1})"},
        std::optional<std::string>{R"({"feature":"gx","threshold":1,"rightAbove":1})"},
        std::optional<std::string>{
            R"({"feature":"gx","threshold":1,"rightAbove":true,"margin":"1"})"},
        std::optional<std::string>{
            R"({"feature":"gx","threshold":1,"rightAbove":true,"margin":-1e400})"}}) {
    EXPECT_EQ(Rule::decode(text), std::nullopt) << text.value_or("(none)");
  }
  EXPECT_NE((Rule{"gx", 1, true}), (Rule{"gx", 1, true, 0.0}));
}

TEST(HandLabRule, EffectiveRule) {
  const Rule personal{"gy", 0.3, false};
  EXPECT_EQ(effectiveRule(personal, misses({0.001, 0.002, 0.004}, {})), personal);
  EXPECT_EQ(effectiveRule(std::nullopt, {}), sharedRule());
  // Without a personal rule the shared one is adapted: the median 0.002 less the margin 0.05 and a
  // further 0.01 gives -0.058.
  EXPECT_NEAR(effectiveRule(std::nullopt, misses({0.001, 0.002, 0.004}, {})).threshold, -0.058,
              1e-12);
}

TEST(HandLabRule, AdaptationMovesTowardsTheMajorityHand) {
  const Rule up{"gx", 0.009, true, 0.05};
  const Rule down{"gx", 0.009, false, 0.05};
  const Rule bare{"gx", 0.5, true};
  // The new threshold is the median miss of the majority hand, moved past it by the margin plus
  // 0.01. An even count takes the upper middle value, 0.003 of the four. A tie leaves the rule
  // alone.
  const struct {
    const Rule& rule;
    std::vector<Miss> misses;
    double expected;
  } cases[] = {
      {up, misses({0.001, 0.002, 0.004}, {}), 0.002 - 0.05 - 0.01},
      {up, misses({0.001, 0.002}, {0.004}), 0.009},
      {up, misses({1, 2, 3}, {4, 5, 6}), 0.009},
      {up, misses({0.004, 0.001, 0.003, 0.002}, {}), 0.003 - 0.06},
      // Only widens: a median far on the right side leaves the threshold.
      {up, misses({1, 2, 3}, {}), 0.009},
      {up, misses({}, {-0.2, 0.1, 0.3}), 0.1 + 0.06},
      {down, misses({0.1, 0.2, 0.3}, {}), 0.2 + 0.06},
      {down, misses({}, {-0.1, -0.2, -0.3}), -0.2 - 0.06},
      {bare, misses({0.1, 0.2, 0.3}, {}), 0.2 - 0.01},
      {up, misses({nan, nan, nan}, {}), 0.009},
  };
  // Adaptation may change the threshold alone; the other three fields must come back as they were.
  for (const auto& c : cases) {
    const auto result = adapted(c.rule, c.misses);
    EXPECT_NEAR(result.threshold, c.expected, 1e-12);
    EXPECT_EQ(result.feature, c.rule.feature);
    EXPECT_EQ(result.rightAbove, c.rule.rightAbove);
    EXPECT_EQ(result.margin, c.rule.margin);
  }
}

TEST(HandLabRule, AdaptationKeepsOnlyTheLastTwentyMisses) {
  // Five old right misses are dropped; the twenty kept ones are 10 of each hand.
  std::vector<Miss> list = misses({-5, -5, -5, -5, -5}, std::vector<double>(10, 0.3));
  const auto recent = misses(std::vector<double>(10, -0.1), {});
  list.insert(list.end(), recent.begin(), recent.end());
  EXPECT_EQ(adapted(sharedRule(), list), sharedRule());
  // Dropping one left miss and adding a right one makes the newest twenty 11 right to 9 left. The
  // right median -0.1 then gives -0.1 - 0.06 = -0.16.
  list.erase(list.begin() + 5);
  list.push_back({-0.1, Hand::right});
  EXPECT_NEAR(adapted(sharedRule(), list).threshold, -0.16, 1e-12);
}

TEST(HandLabRule, AutoSwitch) {
  EXPECT_TRUE(autoOn(nullptr, true));
  EXPECT_FALSE(autoOn(nullptr, false));
  // An empty store falls back to the default just as a null one does. Each later set() replaces
  // the value before it, so the order of these steps matters.
  MemorySuite store;
  EXPECT_TRUE(autoOn(&store, true));
  EXPECT_FALSE(autoOn(&store, false));
  store.set(autoKey, PreferenceValue{std::string("yes")});
  EXPECT_FALSE(autoOn(&store, false));
  // A stored boolean beats the default in both directions.
  store.set(autoKey, PreferenceValue{false});
  EXPECT_FALSE(autoOn(&store, true));
  store.set(autoKey, PreferenceValue{true});
  EXPECT_TRUE(autoOn(&store, false));
}

} // namespace
} // namespace tessel::HandLab
