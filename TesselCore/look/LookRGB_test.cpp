/*
 * Pins LookRGB's colour maths with exact 24-bit results, then compares the body colour table of
 * KeyLook row by row. The cases follow how the methods build on one another: mixed() quantises
 * through hex(), contrast() and isDark() read luminance(), and ink() combines mixing with
 * contrast. A change to the rounding in hex() can therefore also fail the mixing and ink cases.
 */
#include "TesselCore/look/LookRGB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "TesselCore/look/KeyLook.h"
#include "TesselCore/testing/NonFinite.h"

namespace tessel {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in LookRGB's own
// namespace; inside the unnamed namespace below it would not be found.
void PrintTo(const LookRGB& color, std::ostream* out) {
  // Six digits and the terminator fit, because hex() yields at most 24 bits.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%06X", color.hex());
  *out << "(" << color.r << ", " << color.g << ", " << color.b << ") #" << hex;
}

namespace {

using nonfinite::infinity;
using nonfinite::nan;

// In the third row 0.999 gives 254.745 and 1.0019 gives about 255.48, which both end at 255, and
// -0.4 rounds to negative zero, which passes the check for values below 0 and converts to 0. NaN
// gives 255 whatever its sign.
TEST(LookRGB, HexRoundsHalvesAwayFromZeroAndClampsInDouble) {
  const struct {
    LookRGB color;
    std::uint32_t expected;
  } cases[] = {
      {{1.2, -0.1, 0.5}, 0xFF0080}, // 127.5 rounds up
      {{127.49 / 255, 0.51 / 255, 0.49 / 255}, 0x7F0100},
      {{0.999, 1.0019, -0.4 / 255}, 0xFFFF00},
      {{-0.6 / 255, 0, 1}, 0x0000FF},
      // Nothing that is not a finite number in range reaches an integer conversion.
      {{nan, infinity, -infinity}, 0xFFFF00},
      {{1e300, -1e300, std::numeric_limits<double>::max()}, 0xFF00FF},
      {{-nan, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::denorm_min()},
       0xFF0000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.color));
    EXPECT_EQ(c.color.hex(), c.expected);
  }
}

TEST(LookRGB, FromHexIgnoresTheTopByteAndRoundTripsThroughHex) {
  EXPECT_EQ(LookRGB::fromHex(0xABF7F6F5), LookRGB::fromHex(0xF7F6F5));
  // Dividing by 255 and multiplying back may miss the whole number by a tiny amount; the rounding
  // in hex() restores it.
  for (std::uint32_t value : {0x000000u, 0xFFFFFFu, 0xF7F6F5u, 0x010203u, 0x7F8081u}) {
    EXPECT_EQ(LookRGB::fromHex(value).hex(), value);
  }
}

TEST(LookRGB, MixedQuantisesToWholeStepsAndDoesNotClampTheAmount) {
  const LookRGB grey{0.5, 0.5, 0.5};
  // Even an amount of 0 changes the colour: 0.5 is 127.5 steps, which becomes 128, so the result
  // is 128/255 and no longer 0.5.
  EXPECT_EQ(grey.mixed(LookRGB::white, 0), LookRGB::fromHex(0x808080));
  EXPECT_EQ(grey.r, 0.5); // the original is left as it was
  // Worked row: the red byte of 394452 is 57, and 57 + 0.16 × 198 = 88.68, which rounds to 89 or
  // 0x59.
  const struct {
    LookRGB from;
    LookRGB to;
    double t;
    std::uint32_t expected;
  } cases[] = {
      {LookRGB::white, LookRGB::black, 0.86, 0x242424}, // 35.7
      {LookRGB::black, LookRGB::white, 0.95, 0xF2F2F2}, // 242.25
      {LookRGB::fromHex(0x394452), LookRGB::white, 0.16, 0x59626E},
      {grey, LookRGB::white, 1, 0xFFFFFF},
      {grey, LookRGB::black, 2, 0x000000},  // extrapolates, then clamps
      {grey, LookRGB::white, -1, 0x000000}, // the other way
      {grey, LookRGB::white, nan, 0xFFFFFF},
      {grey, LookRGB::white, infinity, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from) + " t=" + std::to_string(c.t));
    EXPECT_EQ(c.from.mixed(c.to, c.t), LookRGB::fromHex(c.expected));
  }
}

TEST(LookRGB, LuminanceContrastAndDarkness) {
  // White and black have luminances 1 and 0, so the ratio is 1.05 / 0.05. Neither number is exact
  // in binary, hence the comparison with a small tolerance.
  EXPECT_DOUBLE_EQ(LookRGB::white.contrast(LookRGB::black), 21);
  EXPECT_DOUBLE_EQ(LookRGB::black.contrast(LookRGB::white), 21);
  EXPECT_EQ(LookRGB::fromHex(0x47537D).contrast(LookRGB::fromHex(0x47537D)), 1);
  EXPECT_EQ(LookRGB::black.luminance(), 0);
  // Below the knee of 0.03928 the component is divided by 12.92; 10/255 is just below it.
  EXPECT_DOUBLE_EQ(LookRGB::fromHex(0x0A0A0A).luminance(), 10.0 / 255 / 12.92);
  EXPECT_NEAR(LookRGB::fromHex(0x767676).luminance(), 0.1812, 1e-4);

  // 757575 and 767676 lie on either side of the 0.18 limit, at about 0.178 and 0.181, so one step
  // of grey flips the answer.
  const struct {
    std::uint32_t color;
    bool dark;
  } cases[] = {
      {0x757575, true},  {0x767676, false}, {0x000000, true},
      {0xFFFFFF, false}, {0x394452, true},  {0xF77E39, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    EXPECT_EQ(LookRGB::fromHex(c.color).isDark(), c.dark);
  }
}

TEST(LookRGB, InkFollowsTheContrastComparisonNotDarkness) {
  // For 767676 the candidates are 111111 and F8F8F8, with contrasts of about 4.16 and 4.28, so the
  // light one wins although isDark() is false. One step up, 777777 already takes the dark one.
  const struct {
    std::uint32_t fill;
    std::uint32_t expected;
  } cases[] = {
      {0xFFFFFF, 0x242424}, {0x000000, 0xF2F2F2},
      {0x767676, 0xF8F8F8}, // not dark, yet the light candidate contrasts more
      {0x777777, 0x111111}, {0xF7F6F5, 0x232222}, // duo.starwhite
      {0x394452, 0xF5F6F6},                       // duo.nightsky
      {0xF77E39, 0x231208},                       // 17pro.cosmicorange
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    EXPECT_EQ(LookRGB::fromHex(c.fill).ink().hex(), c.expected);
  }
}

// Rows are compared by position, so their order is pinned too. It matters where two rows share a
// value, as air.cloudwhite and 17.white do, because a colour search that prefers the earlier row
// depends on it.
TEST(BodyColor, TableRowsKeepTheirValuesAndDarkness) {
  const struct {
    const char* id;
    std::uint32_t rgb;
    bool dark;
  } rows[] = {
      {"duo.starwhite", 0xF7F6F5, false}, {"duo.nightsky", 0x394452, true},
      {"18pro.burgundy", 0x4D1821, true}, {"18pro.glacier", 0xE8F2FF, false},
      {"18pro.silver", 0xF7F7F7, false},  {"18pro.black", 0x3C3C3C, true},
      {"17e.softpink", 0xFCE7E6, false},  {"17e16.white", 0xFAFAFA, false},
      {"17e16.black", 0x4A4E50, true},    {"air.skyblue", 0xE5F2FA, false},
      {"air.lightgold", 0xFAF3E5, false}, {"air.cloudwhite", 0xFCFCFC, false},
      {"air.spaceblack", 0x131313, true}, {"17pro.cosmicorange", 0xF77E39, false},
      {"17pro.deepblue", 0x47537D, true}, {"17pro.silver", 0xE7E7E7, false},
      {"17.lavender", 0xE8D8F2, false},   {"17.mistblue", 0xA9BEDE, false},
      {"17.sage", 0xB9C69C, false},       {"17.white", 0xFCFCFC, false},
      {"17.black", 0x444647, true},       {"16.ultramarine", 0xA1B3F7, false},
      {"16.teal", 0xB5D7D5, false},       {"16.pink", 0xF3B3DD, false},
  };
  const auto& colors = KeyLook::colors();
  // A size mismatch has to end the test before the loop, which indexes both lists with one
  // counter.
  ASSERT_EQ(colors.size(), std::size(rows));
  for (std::size_t index = 0; index < colors.size(); ++index) {
    SCOPED_TRACE(rows[index].id);
    EXPECT_EQ(colors[index].id, rows[index].id);
    EXPECT_EQ(colors[index].rgb, LookRGB::fromHex(rows[index].rgb));
    EXPECT_EQ(colors[index].rgb.hex(), rows[index].rgb);
    EXPECT_EQ(colors[index].rgb.isDark(), rows[index].dark);
  }
}

} // namespace
} // namespace tessel
