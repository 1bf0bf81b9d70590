/*
 * Checks feature lookup, means, the threshold search and prediction against results worked out by
 * hand. The helpers build recordings with few distinct values, so each expected threshold and
 * count can be followed on paper. Expected splits are compared whole, which also pins the
 * tie-breaking and the held-out counts.
 */
#include "TesselCore/geometry/HandFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "TesselCore/testing/NonFinite.h"

namespace tessel::HandLab {

// GoogleTest finds this through the namespace of Split, so it has to stay outside the unnamed
// namespace below.
void PrintTo(const Split& split, std::ostream* out) {
  *out << toRaw(split.feature) << " threshold " << split.threshold << " rightAbove "
       << split.rightAbove << " correct " << split.correct << "/" << split.total << " held out "
       << split.heldOutCorrect;
}

namespace {

using nonfinite::nan;

// A recording whose samples all carry `value` in every feature field, at the given times.
Session recording(Hand hand, double value, std::vector<double> times = {0.1}) {
  Session session;
  session.hand = hand;
  for (const double t : times) {
    // The initialiser is positional: the two zeros are rx and ry, which no feature reads, and the
    // last value is rz.
    session.samples.push_back(Sample{t, value, value, value, value, value, 0, 0, value});
  }
  return session;
}

// A recording whose only feature values other than 0 are `gx` and `gy`.
Session recordingXY(Hand hand, double gx, double gy) {
  Session session;
  session.hand = hand;
  session.samples.push_back(Sample{0.1, gx, gy, 0, 0, 0, 0, 0, 0});
  return session;
}

TEST(HandLabFeature, RawValuesTitlesAndFields) {
  EXPECT_EQ(allCases<Feature>(), (std::array{Feature::gx, Feature::gy, Feature::gz, Feature::roll,
                                             Feature::pitch, Feature::rz}));
  EXPECT_EQ(fromRaw<Feature>("pitch"), Feature::pitch);
  EXPECT_EQ(fromRaw<Feature>("rx"), std::nullopt);
  EXPECT_EQ(fromRaw<Feature>("GX"), std::nullopt);
  EXPECT_EQ(title(Feature::gx), "左右の傾き（重力 x）");
  EXPECT_EQ(title(Feature::rz), "回る速さ（z）");
  // The values 1 to 6 sit in the fields the features read, in enum order, with rz last. The time 9
  // and the 7 and 8 in rx and ry would show up as wrong results if a feature read them.
  const Sample sample{9, 1, 2, 3, 4, 5, 7, 8, 6};
  for (const auto feature : allCases<Feature>()) {
    EXPECT_EQ(valueIn(sample, feature), static_cast<double>(static_cast<int>(feature) + 1));
  }
}

TEST(HandLabFeature, MeanCountsSamplesUpToTheBound) {
  Session session;
  // The samples at 0.0, 0.2 and -1 count, giving (1 + 2 + 3) / 3 = 2. The bound is inclusive, and
  // neither order nor sign of the times matters.
  session.samples = {Sample{0.0, 1}, Sample{0.2, 2}, Sample{0.2000001, 100}, Sample{nan, 50},
                     Sample{-1, 3}};
  EXPECT_EQ(value(Feature::gx, session, 0.2), 2.0);
  EXPECT_EQ(value(Feature::gx, session, -2), std::nullopt);
  EXPECT_EQ(value(Feature::gx, Session{}, 1), std::nullopt);
}

TEST(HandLabSplits, WorkedExamples) {
  EXPECT_TRUE(splits({}, 1).empty());
  // The only sample lies after the bound of 0.2, so no feature has a value and no split is
  // produced.
  const std::vector late{recording(Hand::right, 1, {0.5})};
  EXPECT_TRUE(splits(late, 0.2).empty());

  // The candidates are 1.5 and 3.5, and 1.5 with right above is already correct. Leaving out the
  // only recording leaves nothing to learn from, so the held-out count is 0.
  const std::vector one{recording(Hand::right, 2.5)};
  const auto single = splits(one, 1);
  ASSERT_EQ(single.size(), 6u);
  for (const auto& split : single) {
    EXPECT_EQ(split.threshold, 1.5);
    EXPECT_TRUE(split.rightAbove);
    EXPECT_EQ(split.correct, 1);
    EXPECT_EQ(split.total, 1);
    EXPECT_EQ(split.heldOutCorrect, 0);
    EXPECT_EQ(split.rate(), 1.0);
    EXPECT_EQ(split.heldOutRate(), 0.0);
  }

  // Equal values give no middle candidate, only 3 and 5, and each choice gets one of the two
  // right, so the first one wins. With either recording left out, the other one teaches the wrong
  // hand.
  const std::vector same{recording(Hand::right, 4), recording(Hand::left, 4)};
  EXPECT_EQ(splits(same, 1).front(), (Split{Feature::gx, 3, true, 1, 2, 0}));

  // Without the left recording the split is 1 with right above, and the value 1 is not above it,
  // so it is classified correctly. Without the right one the split is 0 with left above, which
  // calls 2 left, so one of two is held out correctly.
  const std::vector apart{recording(Hand::left, 1), recording(Hand::right, 2)};
  EXPECT_EQ(splits(apart, 1).front(), (Split{Feature::gx, 1.5, true, 2, 2, 1}));

  // A threshold of 2 with left above covers both. Without the 3 the split becomes 4 with left
  // above, which calls 3 right; without the 5 it stays at 2 and calls 5 left.
  const std::vector allLeft{recording(Hand::left, 3), recording(Hand::left, 5)};
  EXPECT_EQ(splits(allLeft, 1).front(), (Split{Feature::gx, 2, false, 2, 2, 1}));
}

TEST(HandLabSplits, OrdersByHeldOutRateThenRateThenFeature) {
  // gx separates the hands perfectly; gy only partly; the other features are all 0.
  const std::vector sessions{recordingXY(Hand::left, -2, 1), recordingXY(Hand::left, -1, 3),
                             recordingXY(Hand::right, 1, 2), recordingXY(Hand::right, 2, 4)};
  const auto result = splits(sessions, 1);
  ASSERT_EQ(result.size(), 6u);
  EXPECT_EQ(result[0], (Split{Feature::gx, 0, true, 4, 4, 4}));
  // Equal rates keep the feature order.
  std::vector<Feature> order;
  for (const auto& split : result) {
    order.push_back(split.feature);
  }
  EXPECT_EQ(order[0], Feature::gx);
  // Compares neighbours from the second place on, since the first is already checked exactly. The
  // last clause demands the enum order when both rates are equal.
  for (std::size_t index = 1; index + 1 < result.size(); ++index) {
    const auto& x = result[index];
    const auto& y = result[index + 1];
    EXPECT_TRUE(x.heldOutRate() > y.heldOutRate() ||
                (x.heldOutRate() == y.heldOutRate() &&
                 (x.rate() > y.rate() || (x.rate() == y.rate() && x.feature < y.feature))));
  }
  // gx and gy tie when both separate perfectly.
  const std::vector both{recordingXY(Hand::left, -1, -1), recordingXY(Hand::right, 1, 1),
                         recordingXY(Hand::left, -2, -2), recordingXY(Hand::right, 2, 2)};
  const auto tied = splits(both, 1);
  EXPECT_EQ(tied[0].feature, Feature::gx);
  EXPECT_EQ(tied[1].feature, Feature::gy);
}

TEST(HandLabSplits, NaNValuesSortSafely) {
  // The samples have valid times, so not-a-number means still count as values and the total is 5.
  // The right-hand recording without a number is the one miss at 1.5.
  const std::vector sessions{recording(Hand::left, nan), recording(Hand::right, 2),
                             recording(Hand::left, 1), recording(Hand::right, nan),
                             recording(Hand::left, nan)};
  const auto result = splits(sessions, 1);
  ASSERT_EQ(result.size(), 6u);
  EXPECT_EQ(result.front().total, 5);
  // A not-a-number value is never above: with the threshold 1.5 both left ones are right.
  EXPECT_EQ(result.front().threshold, 1.5);
  EXPECT_TRUE(result.front().rightAbove);
  EXPECT_EQ(result.front().correct, 4);
}

TEST(HandLabSplits, PredictUsesTheClassificationTest) {
  const auto at = [](double value) { return recording(Hand::right, value); };
  // The counts are left at zero because predict reads only the feature, threshold and direction.
  const Split above{Feature::gx, 0.5, true, 0, 0, 0};
  const Split below{Feature::gx, 0.5, false, 0, 0, 0};
  // A value equal to the threshold is not above it, so it gets the hand of the lower side in both
  // directions.
  EXPECT_EQ(predict(at(0.5), above, 1), Hand::left);
  EXPECT_EQ(predict(at(0.5), below, 1), Hand::right);
  EXPECT_EQ(predict(at(0.6), above, 1), Hand::right);
  EXPECT_EQ(predict(at(nan), above, 1), Hand::left);
  EXPECT_EQ(predict(recording(Hand::right, 1, {0.3}), above, 0.2), std::nullopt);
}

} // namespace
} // namespace tessel::HandLab
