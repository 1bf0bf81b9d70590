/*
 * Checks the conversion of elapsed seconds into animation progress and back, the share of real
 * time with the face fade, and the loading and saving of the durations. The mockup timing moves
 * one progress unit per second in all three phases, so its results can be worked out by hand,
 * while standard rushes through the first two. A locally built memory suite takes the place of
 * stored preferences, so the tests share no state.
 */
#include "TesselCore/voice/VoiceCellsTiming.h"

#include <cmath>

#include <gtest/gtest.h>

#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/testing/NonFinite.h"

namespace tessel {
namespace {

using nonfinite::infinity;
using nonfinite::nan;

TEST(VoiceCellsTiming, AdvanceThroughThePhases) {
  const auto& standard = VoiceCellsTiming::standard;
  const auto& mockup = VoiceCellsTiming::mockup;
  EXPECT_EQ(standard.advance(0, 0.02), 0.25);
  EXPECT_EQ(standard.advance(0, 1), 1.6);
  EXPECT_EQ(standard.advance(1.6, 1), 1.6);
  EXPECT_NEAR(standard.advance(0, 0.64), 1.6, 1e-12); // the whole way in
  // Two phase ends are crossed in one call: 0.02 s to 0.25, then 0.02 s to 0.6.
  EXPECT_NEAR(standard.advance(0, 0.04), 0.6, 1e-12);
  // Crosses a boundary midway: 0.15 s reach 0.25 and the remaining 0.05 s lead to 0.3.
  EXPECT_NEAR(mockup.advance(0.1, 0.2), 0.3, 1e-15);
  // A nanosecond is the threshold itself, not above it, so nothing moves.
  EXPECT_EQ(mockup.advance(0.1, 1e-9), 0.1);
  // The upper limit holds even when no time is spent.
  EXPECT_EQ(mockup.advance(2.5, 1e-9), 1.6);
  EXPECT_EQ(mockup.advance(0.1, -3), 0.1);
  EXPECT_EQ(mockup.rate(0.1), 1);
  EXPECT_EQ(mockup.rate(0.3), 1);
  EXPECT_EQ(mockup.rate(0.6), 1);
  EXPECT_EQ(standard.rate(0.3), 17.5);
}

TEST(VoiceCellsTiming, RetreatTakesTheWayBackInBackSeconds) {
  // The third timing has a 2.52 s way in against 0.2 s back, so the return runs 12.6 times as
  // fast.
  for (const auto& timing : {VoiceCellsTiming::standard, VoiceCellsTiming::mockup,
                             VoiceCellsTiming{0.5, 0.02, 2, 0.2}}) {
    SCOPED_TRACE(timing.total());
    EXPECT_NEAR(timing.retreat(1.6, timing.back), 0, 1e-12);
    EXPECT_GT(timing.retreat(1.6, timing.back * 0.99), 0);
    // Exactly 0, because surplus time sets the progress to the phase start instead of subtracting.
    EXPECT_EQ(timing.retreat(0.4, 10), 0);
    EXPECT_EQ(timing.retreat(0.4, 1e-9), 0.4);
  }
  // The mock-up's way in takes 1.6 s and its way back 1.28 s: everything 1.25 times as fast.
  EXPECT_NEAR(VoiceCellsTiming::mockup.retreat(1.6, 0.8), 0.6, 1e-12);
}

TEST(VoiceCellsTiming, EndsForAnyDuration) {
  for (const double duration : {0.0, -1.0, infinity, -infinity, nan}) {
    SCOPED_TRACE(duration);
    for (const VoiceCellsTiming timing :
         {VoiceCellsTiming{duration, 0.02, 0.6, 0.6}, VoiceCellsTiming{0.02, duration, 0.6, 0.6},
          VoiceCellsTiming{0.02, 0.02, duration, 0.6}, VoiceCellsTiming{0.02, 0.02, 0.6, duration},
          VoiceCellsTiming{duration, duration, duration, duration}}) {
      // Zero, negative and not-a-number seconds fail the loop's condition, so no pass runs.
      for (const double seconds : {0.0, 0.01, 1.0, infinity, nan, -1.0}) {
        const double forward = timing.advance(0.1, seconds);
        EXPECT_TRUE(forward <= 1.6 || std::isnan(forward));
        const double backward = timing.retreat(1.2, seconds);
        // Not-a-number would fail this comparison too, so it must come back as 0.
        EXPECT_GE(backward, 0);
      }
    }
  }
  // A phase of no duration passes in no time; a way back of no duration jumps to 0.
  EXPECT_EQ((VoiceCellsTiming{0, 0.35, 1, 1}.advance(0, 0.1)), 0.35);
  EXPECT_EQ((VoiceCellsTiming{0.25, 0.35, 1, 0}.retreat(1.6, 0.01)), 0);
}

TEST(VoiceCellsTiming, ShareOfRealTimeAndFaceFade) {
  const auto& mockup = VoiceCellsTiming::mockup;
  EXPECT_EQ(mockup.realFrac(0), 0);
  EXPECT_EQ(mockup.realFrac(-1), 0);
  // A progress right on the boundary counts the split phase as complete and the gather phase as
  // not begun.
  EXPECT_NEAR(mockup.realFrac(0.6), (0.25 + 0.35) / 1.6, 1e-15);
  EXPECT_NEAR(mockup.realFrac(1.6), 1, 1e-15);
  EXPECT_NEAR(mockup.realFrac(5), 1, 1e-15);
  EXPECT_NEAR(mockup.realFrac(0.125), 0.125 / 1.6, 1e-15);
  // The face has faded in once 55 % of the real time has passed: 0.88 s, progress 0.88.
  EXPECT_EQ(mockup.faceFade(0.88), 1);
  // The easing is very flat here: realFrac is 0.54375, and the fade misses 1 by only about
  // 0.000006.
  EXPECT_LT(mockup.faceFade(0.87), 1);
  EXPECT_EQ(mockup.faceFade(0), 0);
  EXPECT_EQ(mockup.total(), 1.6);
  EXPECT_EQ(mockup.returnDuration(), 1.28);
}

TEST(VoiceCellsTiming, LoadsFiniteStoredNumbersClamped) {
  EXPECT_EQ(VoiceCellsTiming::load(nullptr), VoiceCellsTiming::standard);
  MemorySuite suite;
  EXPECT_EQ(VoiceCellsTiming::load(&suite), VoiceCellsTiming::standard);
  suite.set(VoiceCellsTiming::Key::round, 5.0);
  // Text is not parsed as a number, so split takes the standard 0.02.
  suite.set(VoiceCellsTiming::Key::split, "0.3");
  // A stored integer is accepted as well as a double.
  suite.set(VoiceCellsTiming::Key::gather, std::int64_t{1});
  suite.set(VoiceCellsTiming::Key::back, 0.01);
  EXPECT_EQ(VoiceCellsTiming::load(&suite), (VoiceCellsTiming{0.5, 0.02, 1, 0.2}));
  // A boolean does not count as 1, which would be clamped to 0.5; the standard value applies.
  suite.set(VoiceCellsTiming::Key::round, true);
  EXPECT_EQ(VoiceCellsTiming::load(&suite).round, 0.02);

  // Saved as given, unclamped.
  MemorySuite saved;
  const VoiceCellsTiming wide{3, 0.3, 0.9, 9};
  wide.save(&saved);
  EXPECT_EQ(saved.number(VoiceCellsTiming::Key::round), 3);
  EXPECT_EQ(saved.number(VoiceCellsTiming::Key::back), 9);
  // The limits apply on loading: 3 becomes 0.5 and 9 becomes 2, while the other two lie within
  // their ranges.
  EXPECT_EQ(VoiceCellsTiming::load(&saved), (VoiceCellsTiming{0.5, 0.3, 0.9, 2}));
  wide.save(nullptr);
}

} // namespace
} // namespace tessel
