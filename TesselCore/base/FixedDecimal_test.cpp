/*
 * Holds the fixed-point formatter to snprintf's output, character for character, over signed
 * zeros, rounding ties and both ends of the double range, then checks non-finite values and
 * out-of-range digit counts against literals.
 */
#include "TesselCore/base/FixedDecimal.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(FixedDecimal, PrintsAsPrintfDoesInTheCLocale) {
  const double values[] = {0,
                           -0.0,
                           0.5,
                           1.005,
                           2.675,
                           0.125,
                           -0.1234567,
                           123456.789,
                           1e20,
                           -1e-20,
                           1e300,
                           0.35,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min()};
  for (const double value : values) {
    for (const int decimals : {0, 2, 3, 4, 17}) {
      // The largest double needs 309 integer digits, so with the point and 17 decimals it takes
      // 327 characters plus the terminator.
      char expected[400];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
      EXPECT_EQ(fixedDecimal(value, decimals), expected) << value << " " << decimals;
    }
  }
  EXPECT_EQ(fixedDecimal(std::numeric_limits<double>::infinity(), 2), "inf");
  EXPECT_EQ(fixedDecimal(-std::numeric_limits<double>::infinity(), 2), "-inf");
  EXPECT_EQ(fixedDecimal(std::nan(""), 2), "nan");
  // A count of -3 is held to 0 and 40 to 17, hence the 17 decimals below.
  EXPECT_EQ(fixedDecimal(1.25, -3), "1");
  EXPECT_EQ(fixedDecimal(0.1, 40), "0.10000000000000001");
}

} // namespace
} // namespace tessel
