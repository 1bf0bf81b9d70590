#include "TesselCore/base/Easing.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(Easing, MixAndSmoothstepAreThePlainFormulasUnlimited) {
  EXPECT_EQ(mix(2, 10, 0), 2);
  EXPECT_EQ(mix(2, 10, 1), 10);
  EXPECT_EQ(mix(2, 10, 0.25), 4);
  EXPECT_EQ(mix(2, 10, -0.5), -2); // not limited
  // a + (b − a) × t, not a × (1 − t) + b × t: the two differ in the last bit here.
  EXPECT_EQ(mix(0.1, 0.7, 0.3), 0.1 + (0.7 - 0.1) * 0.3);
  EXPECT_EQ(smoothstep(0), 0);
  EXPECT_EQ(smoothstep(0.5), 0.5);
  EXPECT_EQ(smoothstep(1), 1);
  EXPECT_EQ(smoothstep(2), -4); // not limited
}

} // namespace
} // namespace tessel
