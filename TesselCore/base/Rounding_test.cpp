/*
 * Runs roundedInt64 over a table of halves, ordinary fractions, not-a-number and values around
 * both ends of the 64-bit range.
 */
#include "TesselCore/base/Rounding.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(Rounding, RoundsHalvesAwayFromZeroAndSaturatesAtTheEnds) {
  constexpr auto highest = std::numeric_limits<std::int64_t>::max();
  constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
  // The two ends differ: 2^63 is one more than the highest integer and is held to it, while -2^63
  // is itself the lowest integer and converts exactly.
  const struct {
    double value;
    std::int64_t rounded;
  } cases[] = {
      {402.5, 403},
      {-402.5, -403},
      {874.4, 874},
      {2.49999, 2},
      {0, 0},
      {std::nan(""), 0},
      {9223372036854775808.0, highest},
      {1e300, highest},
      {std::numeric_limits<double>::infinity(), highest},
      {-9223372036854775808.0, lowest},
      {-1e300, lowest},
      {-std::numeric_limits<double>::infinity(), lowest},
      {9223372036854774784.0, 9223372036854774784}, // the largest double below 2^63
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(roundedInt64(c.value), c.rounded);
  }
}

} // namespace
} // namespace tessel
