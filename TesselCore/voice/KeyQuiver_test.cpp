#include "TesselCore/voice/KeyQuiver.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Pose = KeyQuiver::Pose;
using Spring = KeyQuiver::Spring;
using Variant = KeyQuiver::Variant;

constexpr Rect area{{0, 0}, {400, 260}};
constexpr Point origin{200, 130};

// A 4 × 10 grid of key centres, 40 points apart.
std::vector<Point> grid() {
  std::vector<Point> centers;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 10; ++column) {
      centers.push_back({20.0 + 40 * column, 20.0 + 60 * row});
    }
  }
  return centers;
}

// A voice that rises and falls, with pauses: onsets of every kind of event.
double voiceAt(int frame) {
  return frame % 40 < 25 ? 0.5 + 0.5 * std::sin(frame * 0.7) : 0;
}

std::vector<std::vector<Pose>> run(Variant variant, std::uint64_t seed, int frames) {
  KeyQuiver quiver(variant, grid(), area, origin, seed);
  std::vector<std::vector<Pose>> poses;
  for (int frame = 0; frame < frames; ++frame) {
    poses.push_back(quiver.step(1.0 / 60, voiceAt(frame), false));
  }
  return poses;
}

TEST(SplitMix, StandardOutputsFromSeedZero) {
  SplitMix rng{0};
  EXPECT_EQ(rng.next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(rng.next(), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(rng.next(), 0x06C45D188009454FULL);
  SplitMix draws{0};
  EXPECT_EQ(draws.index(10), 0xE220A8397B1DCDAFULL % 10);
  EXPECT_EQ(draws.unit(), static_cast<double>(0x6E789E6AA1B965F4ULL >> 11) * 0x1p-53);
  EXPECT_EQ(draws.index(0), 0u); // a modulus of 0 counts as 1, and still draws
  EXPECT_EQ(draws, (SplitMix{0x9E3779B97F4A7C15ULL * 3}));
}

TEST(KeyQuiver, OneKeyDropByHand) {
  KeyQuiver quiver(Variant::drops, {{10, 10}}, area, origin, 0);
  // Loud from the first frame: an onset (half a drop) and 0.1 drop per 0.05 s frame, so the
  // debt is 0.6, 0.7, 0.8, 0.9 and, with the second onset 0.2 s later, 1.5 in the fifth frame.
  for (int frame = 1; frame <= 4; ++frame) {
    EXPECT_EQ(quiver.step(0.05, 1, false), std::vector<Pose>{Pose::rest()}) << frame;
  }
  EXPECT_EQ(quiver.rng(), SplitMix{0});
  const auto poses = quiver.step(0.05, 1, false);
  EXPECT_EQ(quiver.onsets(), 2);
  // The start key is pushed at once: its sink kicked by 0.8 capped at 0.9, that is velocity
  // 0.72 × K, then four spring substeps of 0.0125 s.
  double x = 0;
  double v = (0.8 * KeyQuiver::sinkCap) * KeyQuiver::kickGain;
  for (int substep = 0; substep < 4; ++substep) {
    v += 0.0125 * (-KeyQuiver::stiffness * x - KeyQuiver::damping * v);
    x += 0.0125 * v;
  }
  ASSERT_EQ(poses.size(), 1u);
  EXPECT_NEAR(poses[0].sink, 0.4240180330390536, 1e-15);
  EXPECT_DOUBLE_EQ(poses[0].sink, x);
  EXPECT_EQ(poses[0].rx, 0);
  EXPECT_EQ(poses[0].ry, 0);
  EXPECT_NEAR(poses[0].scale, 1.063602704955858, 1e-15);
  EXPECT_EQ(quiver.keys()[0].sink, (Spring{x, v}));
  EXPECT_EQ(quiver.rng(), SplitMix{0x9E3779B97F4A7C15ULL}); // one index draw
}

TEST(KeyQuiver, SameSeedSamePosesAnotherSeedOthers) {
  for (const auto variant : allCases<Variant>()) {
    SCOPED_TRACE(name(variant));
    const auto first = run(variant, 42, 300);
    EXPECT_EQ(run(variant, 42, 300), first);
    EXPECT_NE(run(variant, 43, 300), first);
    EXPECT_NE(first.back(), first.front()); // something moved
  }
}

TEST(KeyQuiver, StepsAreLimitedAndNothingAdvancesWithoutTime) {
  KeyQuiver longStep(Variant::ripples, grid(), area, origin, 7);
  KeyQuiver shortStep = longStep;
  for (int frame = 0; frame < 40; ++frame) {
    EXPECT_EQ(longStep.step(0.2, voiceAt(frame), false),
              shortStep.step(0.05, voiceAt(frame), false));
  }
  EXPECT_EQ(longStep, shortStep);
  EXPECT_DOUBLE_EQ(longStep.time(), 40 * 0.05);
  longStep.step(std::numeric_limits<double>::infinity(), 1, false);
  shortStep.step(0.05, 1, false);
  EXPECT_EQ(longStep, shortStep);

  for (const double dt : {0.0, -1.0, std::nan(""), -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(dt);
    KeyQuiver quiver = shortStep;
    quiver.step(dt, 1, false);
    EXPECT_EQ(quiver, shortStep);
  }
}

TEST(KeyQuiver, WaitingAndLevelsThatAreNotNumbersCountAsSilence) {
  for (const auto variant : allCases<Variant>()) {
    KeyQuiver waiting(variant, grid(), area, origin, 1);
    KeyQuiver notANumber = waiting;
    KeyQuiver silent = waiting;
    for (int frame = 0; frame < 100; ++frame) {
      waiting.step(0.02, 1, true);
      notANumber.step(0.02, std::nan(""), false);
      EXPECT_EQ(silent.step(0.02, 0, false), std::vector<Pose>(40, Pose::rest()));
    }
    EXPECT_EQ(waiting, silent);
    EXPECT_EQ(notANumber, silent);
    EXPECT_EQ(silent.onsets(), 0);
  }
  // A level above 1 counts as 1.
  KeyQuiver loud(Variant::chain, grid(), area, origin, 1);
  KeyQuiver louder = loud;
  for (int frame = 0; frame < 50; ++frame) {
    loud.step(0.02, 1, false);
    louder.step(0.02, std::numeric_limits<double>::infinity(), false);
  }
  EXPECT_EQ(loud, louder);
}

TEST(KeyQuiver, QuietVoiceDropsHalfADropPerOnset) {
  KeyQuiver quiver(Variant::drops, {{0, 0}}, area, origin, 3);
  for (int frame = 0; frame < 40; ++frame) {
    EXPECT_EQ(quiver.step(0.05, 0.1, false)[0], Pose::rest()); // one onset: half a drop
  }
  EXPECT_EQ(quiver.onsets(), 1);
  for (int frame = 0; frame < 40; ++frame) {
    quiver.step(0.05, 0, false);
  }
  quiver.step(0.05, 0.1, false); // the second onset completes a drop
  EXPECT_EQ(quiver.onsets(), 2);
  EXPECT_GT(quiver.keys()[0].sink.x, 0);
}

TEST(KeyQuiver, DropsReachANeighbourByTheirSpeed) {
  KeyQuiver quiver(Variant::drops, {{0, 0}, {95, 0}}, area, origin, 11);
  for (int frame = 1; frame <= 4; ++frame) {
    quiver.step(0.05, 1, false);
  }
  const auto atDrop = quiver.step(0.05, 1, false); // the first drop, at 0.25 s
  const std::size_t start = atDrop[0].sink > 0 ? 0 : 1;
  const std::size_t neighbour = 1 - start;
  EXPECT_GT(atDrop[start].sink, 0);
  EXPECT_EQ(atDrop[neighbour], Pose::rest());
  // Silence from here on; 95 points at 380 points per second reach the neighbour at 0.5 s.
  for (int frame = 6; frame <= 9; ++frame) {
    EXPECT_EQ(quiver.step(0.05, 0, false)[neighbour], Pose::rest()) << frame;
  }
  quiver.step(0.05, 0, false);
  const auto later = quiver.step(0.05, 0, false);
  EXPECT_GT(later[neighbour].sink, 0);
  // Pushed away from the start key: a tilt about the vertical axis only.
  EXPECT_EQ(later[neighbour].rx, 0);
  EXPECT_GT(later[neighbour].ry * (start == 0 ? 1 : -1), 0);
}

TEST(KeyQuiver, KicksNeverCarryASpringPastItsCap) {
  // The stated sink cap and kick gain, written out so that a wrong constant fails.
  const double cap = 0.9;
  const double gain = 24.435821000258745;
  EXPECT_EQ(KeyQuiver::sinkCap, cap);
  const struct {
    Spring spring;
    double amount;
    double velocity;
  } cases[] = {
      {{0, 0}, 0.5, 0.5 * cap * gain},
      {{0.5, 1}, 1, 1 + (cap - 0.5) * gain},
      {{0.9, 0}, 0.5, 0},
      {{1.2, 0}, 0.5, 0},
      {{0, 0}, -0.5, -0.5 * cap * gain},
      {{-0.5, 0}, -1, (-cap + 0.5) * gain},
      {{-0.9, 0}, -0.5, 0},
      {{-1.2, 0}, -0.5, 0},
      {{0.3, 2}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spring.x << " by " << c.amount);
    const Spring kicked = KeyQuiver::kicked(c.spring, c.amount, cap);
    EXPECT_EQ(kicked.x, c.spring.x);
    EXPECT_NEAR(kicked.v, c.velocity, 1e-12);
  }
}

TEST(KeyQuiver, NoKeysNoDraws) {
  for (const auto variant : allCases<Variant>()) {
    KeyQuiver quiver(variant, {}, area, origin, 5);
    EXPECT_EQ(quiver.maxDist(), 1);
    for (int frame = 0; frame < 100; ++frame) {
      EXPECT_TRUE(quiver.step(0.05, voiceAt(frame), false).empty());
    }
    EXPECT_GT(quiver.onsets(), 0);
    EXPECT_EQ(quiver.rng(), SplitMix{5});
  }
}

TEST(KeyQuiver, PosesStayWithinTheirLimits) {
  for (const auto variant : allCases<Variant>()) {
    SCOPED_TRACE(name(variant));
    // Keys packed closely, so that pushes pile up on the same springs.
    std::vector<Point> centers;
    for (int index = 0; index < 40; ++index) {
      centers.push_back({5.0 * (index % 8), 5.0 * (index / 8)});
    }
    KeyQuiver quiver(variant, centers, area, origin, 99);
    SplitMix levels{1};
    double widest = 1;
    for (int frame = 0; frame < 3000; ++frame) {
      const double level = frame % 7 == 0 ? 0 : 1.5 * levels.unit();
      for (const auto& pose : quiver.step(0.008 + 0.05 * levels.unit(), level, false)) {
        ASSERT_LE(std::fabs(pose.rx), KeyQuiver::maxTilt);
        ASSERT_LE(std::fabs(pose.ry), KeyQuiver::maxTilt);
        ASSERT_GE(pose.sink, 0);
        ASSERT_LE(pose.sink, KeyQuiver::maxSink);
        ASSERT_GE(pose.scale, 1);
        ASSERT_LE(pose.scale, 1 + KeyQuiver::maxGrow);
        widest = std::max(widest, pose.scale);
      }
    }
    EXPECT_GT(widest, 1.05);
  }
}

} // namespace
} // namespace tessel
