/*
 * Pins the two built-in clicks by length, peak and repeatability, then drives the synthesis with
 * edge-case shapes. Refused shapes show up as WAV files of 44 bytes, a header with no samples.
 */
#include "TesselCore/look/ClickSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tessel {
namespace {

// Widened to int because the magnitude of -32768 does not fit in 16 bits.
int peak(const std::vector<std::int16_t>& samples) {
  int best = 0;
  for (const std::int16_t sample : samples) {
    best = std::max(best, std::abs(static_cast<int>(sample)));
  }
  return best;
}

// Bytes are the 44-byte header plus two per sample: 225 * 2 + 44 = 494. The peak is the amplitude
// times 32767, cut to a whole number: 0.41 * 32767 = 13434.47 gives 13434.
TEST(ClickSound, BuiltInClicksHaveTheirLengthsAndPeaks) {
  const struct {
    const char* name;
    const ClickSound::Shape& shape;
    std::size_t count;
    std::size_t bytes;
    int peak;
  } cases[] = {
      {"tick", ClickSound::tick(), 225, 494, 13434},
      {"seat", ClickSound::seat(), 299, 642, 9174},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto samples = ClickSound::samples(c.shape);
    EXPECT_EQ(samples.size(), c.count);
    EXPECT_EQ(peak(samples), c.peak);
    const auto bytes = ClickSound::wav(c.shape);
    ASSERT_EQ(bytes.size(), c.bytes);
    EXPECT_EQ(ClickSound::samples(c.shape), samples); // the same shape, the same click
  }
}

// At sample 0 the resonator has no past, the envelope is 1 and the body's sine is 0, leaving the
// bare noise value, mapped from 32 bits to the range -1 to 1.
TEST(ClickSound, TheFirstTickValueIsTheFirstNoiseValue) {
  const auto signal = ClickSound::signal(ClickSound::tick());
  ASSERT_EQ(signal.size(), 225U);
  EXPECT_EQ(signal[0], 3777279546.0 / 4294967295.0 * 2 - 1);
}

TEST(ClickSound, OddShapes) {
  ClickSound::Shape silent = ClickSound::seat();
  // Without hits the length still follows from the decay, giving 299 zero samples.
  silent.hits.clear();
  const auto quiet = ClickSound::samples(silent);
  EXPECT_EQ(quiet.size(), static_cast<std::size_t>(std::trunc((12 * 0.0004 + 0.002) * 44100)));
  EXPECT_TRUE(std::ranges::all_of(quiet, [](auto s) { return s == 0; }));

  ClickSound::Shape loud = ClickSound::tick();
  // Twice full scale must clamp at the 16-bit limit instead of wrapping round.
  loud.amplitude = 2;
  EXPECT_EQ(peak(ClickSound::samples(loud)), 32767);

  // A decay of 0 rings the resonator from one sample at the hit; nothing is NaN.
  ClickSound::Shape instant = ClickSound::seat();
  instant.decay = 0;
  const auto ping = ClickSound::samples(instant);
  // Only the fixed 2 ms remain: 0.002 * 44100 = 88.2.
  EXPECT_EQ(ping.size(), 88U);
  EXPECT_EQ(peak(ping), 9174);

  ClickSound::Shape backwards = ClickSound::seat();
  // Small enough that the length stays positive, so silence is checked on real samples.
  backwards.decay = -0.00001;
  const auto none = ClickSound::samples(backwards);
  EXPECT_EQ(none.size(), static_cast<std::size_t>(std::trunc((12 * -0.00001 + 0.002) * 44100)));
  EXPECT_TRUE(std::ranges::all_of(none, [](auto s) { return s == 0; }));

  for (const double bad : {-0.001, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
    ClickSound::Shape late = ClickSound::tick();
    late.hits.push_back({bad, 1});
    EXPECT_EQ(ClickSound::wav(late).size(), 44U);
    ClickSound::Shape odd = ClickSound::tick();
    // -0.001 would merely be a negative decay, so a huge one stands in to exceed the sample limit.
    odd.decay = bad == -0.001 ? 1e9 : bad;
    EXPECT_EQ(ClickSound::wav(odd).size(), 44U);
  }
}

} // namespace
} // namespace tessel
