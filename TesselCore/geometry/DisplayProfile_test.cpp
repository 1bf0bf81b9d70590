/*
 * Covers three small units together: the key and rounding of DisplayProfile, the threshold of
 * deviceKindOf and the conversions of PhysicalScale.
 */
#include "TesselCore/geometry/DisplayProfile.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "TesselCore/geometry/DeviceKind.h"
#include "TesselCore/geometry/PhysicalScale.h"

namespace tessel {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// DisplayProfile; failures then show the key.
void PrintTo(const DisplayProfile& profile, std::ostream* out) {
  *out << profile.key();
}

namespace {

TEST(DisplayProfile, KeyIsShortSideByLongSideAtScaleInPlainDecimals) {
  const struct {
    DisplayProfile profile;
    const char* key;
  } cases[] = {
      {{402, 874, 3}, "402x874@3"},
      {{744, 1133, 2}, "744x1133@2"},
      {{0, 0, 1}, "0x0@1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.profile.key(), c.key);
    EXPECT_EQ(c.profile.description(), c.key);
  }
}

TEST(DisplayProfile, FromScreenSizeRoundsHalvesAwayAndClampsBeforeConverting) {
  const double nan = std::nan("");
  const double huge = 1e300;
  constexpr auto highest = std::numeric_limits<std::int64_t>::max();
  constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
  const struct {
    Size size;
    double scale;
    // The first two rows are one screen in both orientations. The side -0.5 becomes -1, as halves
    // round away from zero, and the huge values end at the 64-bit limits.
    DisplayProfile expected;
  } cases[] = {
      {{874.4, 402.5}, 3.0, {403, 874, 3}},
      {{402.5, 874.4}, 3.0, {403, 874, 3}},
      {{402, 874}, 2.5, {402, 874, 3}},
      {{-0.5, 10}, 1.49, {-1, 10, 1}},
      // Neither side is known to be the shorter.
      {{nan, 874}, nan, {0, 0, 0}},
      {{huge, -huge}, huge, {lowest, highest, highest}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << "@" << c.scale);
    EXPECT_EQ(DisplayProfile(c.size, c.scale), c.expected);
  }
  EXPECT_EQ(DisplayProfile({874.4, 402.5}, 3.0).key(), "403x874@3");
}

TEST(DeviceKind, DuoFromAShortSideOf450) {
  EXPECT_EQ(deviceKindOf(449.99), DeviceKind::standard);
  EXPECT_EQ(deviceKindOf(450), DeviceKind::duo);
  EXPECT_EQ(deviceKindOf(951), DeviceKind::duo);
  // A comparison with not-a-number is false, which selects standard.
  EXPECT_EQ(deviceKindOf(std::nan("")), DeviceKind::standard);
}

TEST(PhysicalScale, FactorAndRulerLength) {
  // Doubling the points per millimetre doubles the factor, so it is a ratio to the reference.
  EXPECT_EQ(PhysicalScale::factor(PhysicalScale::referencePointsPerMM), 1);
  EXPECT_EQ(PhysicalScale::factor(2 * PhysicalScale::referencePointsPerMM), 2);
  // Ten millimetres at 460 / 3 / 25.4 = 6.0367 points each.
  EXPECT_NEAR(PhysicalScale::rulerLength(10, PhysicalScale::referencePointsPerMM), 60.367, 1e-3);
  EXPECT_EQ(PhysicalScale::referencePointsPerMM, 460.0 / 3 / 25.4);
}

} // namespace
} // namespace tessel
