/*
 * Walks crash records through a series and checks the limits from both sides. Time is passed in as
 * plain seconds, so no clock is read. Recording a crash returns a new record, and the next step
 * starts from that one. The two kinds of limit differ: a crash exactly at the window's end still
 * continues the series, whereas a rest is over at the very second its length is reached.
 */
#include "TesselCore/appstate/NeuralCrashGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessel {
namespace {

constexpr double hour = 3600;
constexpr double secondsPerDay = 86400;

TEST(NeuralCrashGuard, EachCrashInTheWeekLengthensTheRest) {
  const double start = 1'000'000;
  const NeuralCrashGuard first = NeuralCrashGuard{0, 0}.recordingCrash(start);
  EXPECT_EQ(first, (NeuralCrashGuard{1, start}));
  EXPECT_TRUE(first.isResting(start + 3599));
  EXPECT_FALSE(first.isResting(start + 3600));

  // Two days on, the one-hour rest is long over but the week is not, so the count goes to 2. The
  // one-day rest then ends at start + 3 days.
  const NeuralCrashGuard second = first.recordingCrash(start + 2 * secondsPerDay);
  EXPECT_EQ(second, (NeuralCrashGuard{2, start + 2 * secondsPerDay}));
  EXPECT_TRUE(second.isResting(start + 3 * secondsPerDay - 1));
  EXPECT_FALSE(second.isResting(start + 3 * secondsPerDay));

  // The third crash, on day 4, rests for seven days and so until day 11.
  const NeuralCrashGuard third = second.recordingCrash(start + 4 * secondsPerDay);
  EXPECT_EQ(third.count, 3);
  EXPECT_TRUE(third.isResting(start + 11 * secondsPerDay - 1));
  EXPECT_FALSE(third.isResting(start + 11 * secondsPerDay));

  // This crash falls within the third one's rest and still counts, as recording does not ask
  // whether the engine rests.
  EXPECT_EQ(third.recordingCrash(start + 5 * secondsPerDay).count, 4);
}

TEST(NeuralCrashGuard, SeriesEndsAfterAWeek) {
  const NeuralCrashGuard guard{2, 0};
  EXPECT_EQ(guard.recordingCrash(7 * secondsPerDay).count, 3); // exactly the window
  EXPECT_EQ(guard.recordingCrash(7 * secondsPerDay + 1).count, 1);
  EXPECT_EQ(guard.recordingCrash(8 * secondsPerDay), (NeuralCrashGuard{1, 8 * secondsPerDay}));
}

// A count of zero or below has a rest of 0, which exceeds now - lastCrash only when that
// difference is negative: 99 - 100 = -1 rests, 100 - 100 = 0 does not.
TEST(NeuralCrashGuard, RestBoundaries) {
  const struct {
    NeuralCrashGuard guard;
    double now;
    bool resting;
  } cases[] = {
      {{0, 100}, 99, true}, // with no crash only a last crash in the future rests
      {{0, 100}, 100, false},
      {{-4, 100}, 99, true},
      {{-4, 100}, 101, false},
      {{1, 0}, hour - 1, true},
      {{1, 0}, hour, false},
      {{2, 0}, secondsPerDay - 1, true},
      {{5, 0}, 7 * secondsPerDay - 1, true},
      {{5, 0}, 7 * secondsPerDay, false},
      {{1, std::nan("")}, 0, false},
      {{1, 0}, std::nan(""), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.guard.isResting(c.now), c.resting)
        << c.guard.count << " " << c.guard.lastCrash << " " << c.now;
  }
}

TEST(NeuralCrashGuard, BadStoredValuesNeitherOverflowNorRest) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ((NeuralCrashGuard{max, 0}.recordingCrash(1).count), max);
  // A difference that cannot be compared starts a new series and does not rest.
  const NeuralCrashGuard fromNaN = NeuralCrashGuard{3, std::nan("")}.recordingCrash(50);
  EXPECT_EQ(fromNaN, (NeuralCrashGuard{1, 50}));
  const NeuralCrashGuard atNaN = NeuralCrashGuard{3, 50}.recordingCrash(std::nan(""));
  // The NaN time is stored as the last crash, so later differences are NaN too and this record can
  // neither rest nor continue a series.
  EXPECT_EQ(atNaN.count, 1);
  EXPECT_FALSE(atNaN.isResting(60));
  EXPECT_FALSE(atNaN.isResting(std::nan("")));
}

} // namespace
} // namespace tessel
