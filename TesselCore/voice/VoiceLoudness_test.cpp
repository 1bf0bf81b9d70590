/*
 * Checks the analysis loudness scale, including amplitudes that have no usable logarithm, and the
 * exact text of the summary line for empty, short, unsorted and NaN-bearing series.
 */
#include "TesselCore/voice/VoiceLoudness.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace tessel::VoiceLoudness {
namespace {

// The scale spans 28 dB: 10^−1.8 is −36 dB, so 14 / 28 = 0.5.
TEST(VoiceLoudness, LevelOnItsOwnDecibelScale) {
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    double rms;
    double expected;
  } cases[] = {
      {0, 0},
      {-1, 0},
      {infinity, 0},
      {-infinity, 0},
      {std::nan(""), 0},
      {std::pow(10, -2.5), 0},
      {1e-9, 0},
      {std::pow(10, -1.8), 0.5},
      {std::pow(10, -1.1), 1},
      {1, 1},
      {1e300, 1},
      {0.01, 10.0 / 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rms);
    EXPECT_NEAR(level(c.rms), c.expected, 1e-12);
  }
}

TEST(VoiceLoudness, SummaryQuantilesWithoutInterpolation) {
  EXPECT_EQ(summary({}), "n=0");
  const std::vector<double> one = {0.123456};
  EXPECT_EQ(summary(one), "n=1 p10=0.1235 p50=0.1235 p90=0.1235 max=0.1235");
  const std::vector<double> ten = {0.7, 0.1, 1.0, 0.4, 0.3, 0.9, 0.2, 0.6, 0.8, 0.5};
  // The last index is 9, so the quantiles take floor(0.9) = 0, floor(4.5) = 4 and floor(8.1) = 8
  // of the sorted levels.
  EXPECT_EQ(summary(ten), "n=10 p10=0.1000 p50=0.5000 p90=0.9000 max=1.0000");
  const std::vector<double> two = {0.5, 0.25};
  EXPECT_EQ(summary(two), "n=2 p10=0.2500 p50=0.2500 p90=0.2500 max=0.5000");
}

TEST(VoiceLoudness, SummaryOfLevelsThatAreNotNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> levels = {0.5, nan, 0.1, -nan, 0.9, nan, 0.2, 0.3, 0.4, 0.6, 0.7};
  // Sorted, −nan comes first and both positive NaNs last, so indices 1, 5 and 9 hold 0.1, 0.5 and
  // nan.
  EXPECT_EQ(summary(levels), "n=11 p10=0.1000 p50=0.5000 p90=nan max=nan");
  std::vector<double> many(1000, nan);
  many[500] = 0.5;
  EXPECT_EQ(summary(many), "n=1000 p10=nan p50=nan p90=nan max=nan");
}

} // namespace
} // namespace tessel::VoiceLoudness
