#include "TesselCore/look/KeyTone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessel {
namespace {

std::vector<std::uint8_t> header(std::uint32_t count) {
  const std::uint32_t data = count * 2;
  const std::uint32_t riff = 36 + data;
  return {'R',
          'I',
          'F',
          'F',
          static_cast<std::uint8_t>(riff),
          static_cast<std::uint8_t>(riff >> 8),
          0,
          0,
          'W',
          'A',
          'V',
          'E',
          'f',
          'm',
          't',
          ' ',
          16,
          0,
          0,
          0,
          1,
          0,
          1,
          0,
          0x44,
          0xAC,
          0,
          0,
          0x88,
          0x58,
          0x01,
          0,
          2,
          0,
          16,
          0,
          'd',
          'a',
          't',
          'a',
          static_cast<std::uint8_t>(data),
          static_cast<std::uint8_t>(data >> 8),
          0,
          0};
}

TEST(KeyToneNoise, StartsFromSeedOneWhenTheSeedIsZero) {
  for (const std::uint64_t seed : {0ULL, 1ULL, 1ULL << 32}) {
    KeyTone::Noise noise(seed);
    EXPECT_EQ(noise.nextState(), 270369U);
    EXPECT_EQ(noise.nextState(), 67634689U);
    EXPECT_EQ(noise.nextState(), 2647435461U);
  }
  KeyTone::Noise click(0x2545F491);
  EXPECT_EQ(click.next(), 3777279546.0 / 4294967295.0 * 2 - 1);
}

TEST(KeyToneWav, WritesTheHeaderAndClampedSamples) {
  const float samples[] = {1.5F, -1.5F, 0.5F};
  const struct {
    double amplitude;
    std::vector<std::uint8_t> data;
  } cases[] = {
      {1, {0xFF, 0x7F, 0x01, 0x80, 0xFF, 0x3F}}, // 32767, -32767, 16383
      {3, {0xFF, 0x7F, 0x01, 0x80, 0xFF, 0x3F}},
      {0, {0, 0, 0, 0, 0, 0}},
      {-1, {0, 0, 0, 0, 0, 0}},
      {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amplitude);
    auto expected = header(3);
    expected.insert(expected.end(), c.data.begin(), c.data.end());
    EXPECT_EQ(KeyTone::wav(samples, c.amplitude), expected);
  }
  EXPECT_EQ(KeyTone::wav({}, 1), header(0));
}

TEST(KeyToneWav, ConvertsToSixteenBitsTowardZero) {
  EXPECT_EQ(KeyTone::pcm16(1), 32767);
  EXPECT_EQ(KeyTone::pcm16(-1), -32767);
  EXPECT_EQ(KeyTone::pcm16(-7), -32767);
  EXPECT_EQ(KeyTone::pcm16(0.5), 16383);
  EXPECT_EQ(KeyTone::pcm16(-0.5), -16383);
  EXPECT_EQ(KeyTone::pcm16(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(KeyTone::pcm16(std::numeric_limits<double>::infinity()), 32767);
}

} // namespace
} // namespace tessel
