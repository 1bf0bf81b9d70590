/*
 * Pins down the tone generator's output, from raw noise states to whole tones, against constants
 * or against a second, plain computation written out in the test. The early tests take the pieces
 * alone: noise, 16-bit conversion, WAV bytes and filter coefficients. The later ones run layers,
 * strings and parts through render, pluck, strum and mix, in places rebuilding the same buffer by
 * hand and passing it to finish, which scales to the peak and fades the tail. Many comparisons are
 * exact, so even a reordered multiplication can fail a test. Times are in seconds and become
 * samples at 44100 a second.
 */
#include "TesselCore/look/KeyTone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

namespace tessel {
namespace {

// Builds the 44 bytes expected ahead of count mono 16-bit samples, low byte first. Just the low
// two bytes of both sizes are filled in, so the helper serves counts up to 32749, where 36 + data
// still fits in 16 bits.
std::vector<std::uint8_t> header(std::uint32_t count) {
  const std::uint32_t data = count * 2;
  // The RIFF size leaves out its own field and the four letters before it: three samples give 6
  // data bytes and a size of 42.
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
  // The three seeds must give one sequence: 1 << 32 has its low 32 bits all zero, so it has to be
  // cut to 32 bits before the zero check, not after.
  for (const std::uint64_t seed : {0ULL, 1ULL, 1ULL << 32}) {
    KeyTone::Noise noise(seed);
    EXPECT_EQ(noise.nextState(), 270369U);
    EXPECT_EQ(noise.nextState(), 67634689U);
    EXPECT_EQ(noise.nextState(), 2647435461U);
  }
  KeyTone::Noise click(0x2545F491);
  // next() maps the 32-bit state linearly onto -1 to 1; this state lands at about 0.759. The
  // expected value keeps the same order of operations because the comparison is exact.
  EXPECT_EQ(click.next(), 3777279546.0 / 4294967295.0 * 2 - 1);
}

TEST(KeyToneWav, WritesTheHeaderAndClampedSamples) {
  const float samples[] = {1.5F, -1.5F, 0.5F};
  // An amplitude of 3 must act as 1 before it is multiplied in: otherwise 0.5 would become 1.5,
  // clamp to full scale and give 32767 instead of 16383. Negative and not-a-number amplitudes give
  // silence of the same length.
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
  // Without samples the result is still a complete header, with a data size of 0 and a RIFF size
  // of 36.
  EXPECT_EQ(KeyTone::wav({}, 1), header(0));
}

TEST(KeyToneWav, ConvertsToSixteenBitsTowardZero) {
  EXPECT_EQ(KeyTone::pcm16(1), 32767);
  EXPECT_EQ(KeyTone::pcm16(-1), -32767);
  // The range is symmetric: overshoot on the negative side stops at -32767, and -32768 is not
  // produced.
  EXPECT_EQ(KeyTone::pcm16(-7), -32767);
  EXPECT_EQ(KeyTone::pcm16(0.5), 16383);
  // 0.5 · 32767 is 16383.5, so truncation gives 16383 on both sides of zero; rounding down would
  // give -16384 here.
  EXPECT_EQ(KeyTone::pcm16(-0.5), -16383);
  // Clamping alone does not settle not-a-number, since comparisons with it are false, and
  // converting it to an integer is undefined; it has to come out as 0.
  EXPECT_EQ(KeyTone::pcm16(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(KeyTone::pcm16(std::numeric_limits<double>::infinity()), 32767);
}

TEST(KeyToneFilters, DesignsClampAndDivideByAZero) {
  const auto low = KeyTone::Biquad::lowPass(5000);
  // The coefficients are already divided through, which is why no a0 is compared. As a check, b0 +
  // b1 + b2 and 1 + a1 + a2 both come to about 0.33262, so a constant input passes with gain 1.
  EXPECT_DOUBLE_EQ(low.b0, 0.08315589997526891);
  EXPECT_DOUBLE_EQ(low.b1, 0.16631179995053783);
  EXPECT_DOUBLE_EQ(low.b2, 0.08315589997526891);
  EXPECT_DOUBLE_EQ(low.a1, -1.035121791879154);
  EXPECT_DOUBLE_EQ(low.a2, 0.36774539178022964);
  const struct {
    const char* name;
    KeyTone::Biquad filter;
    // In both rows the b values sum to zero within the rounding, so a constant input is blocked.
    // The tolerance matches the eight decimals given.
    double b0, b1, b2, a1, a2;
  } designs[] = {
      {"high-pass 200", KeyTone::Biquad::highPass(200), 0.98004957, -1.96009913, 0.98004957,
       -1.95970119, 0.96049707},
      {"band-pass 3500", KeyTone::Biquad::bandPass(3500, 1), 0.19298021, 0, -0.19298021,
       -1.41748438, 0.61403958},
  };
  for (const auto& d : designs) {
    SCOPED_TRACE(d.name);
    EXPECT_NEAR(d.filter.b0, d.b0, 1e-8);
    EXPECT_NEAR(d.filter.b1, d.b1, 1e-8);
    EXPECT_NEAR(d.filter.b2, d.b2, 1e-8);
    EXPECT_NEAR(d.filter.a1, d.a1, 1e-8);
    EXPECT_NEAR(d.filter.a2, d.a2, 1e-8);
  }
  // 19845 is 0.45 · 44100. A corner of 30000 Hz lies above half the sample rate, so the design has
  // to use the cap and give exactly the cap's coefficients.
  const auto lowCapped = KeyTone::Biquad::lowPass(30000);
  const auto lowAtCap = KeyTone::Biquad::lowPass(19845);
  EXPECT_EQ(lowCapped.b0, lowAtCap.b0);
  EXPECT_EQ(lowCapped.b1, lowAtCap.b1);
  EXPECT_EQ(lowCapped.a1, lowAtCap.a1);
  EXPECT_EQ(lowCapped.a2, lowAtCap.a2);
  const auto capped = KeyTone::Biquad::highPass(30000);
  const auto atCap = KeyTone::Biquad::highPass(19845);
  EXPECT_EQ(capped.b0, atCap.b0);
  EXPECT_EQ(capped.a2, atCap.a2);
}

TEST(KeyToneShapes, CountsRoundUpTheDoubleProductAndGuardOddDurations) {
  // In doubles 0.14 · 44100 comes out a hair above 6174, and rounding up makes it 6175. Computing
  // the product in another precision or rounding to nearest would change the length of tones.
  EXPECT_EQ(KeyTone::sampleCount(0.14), 6175);
  EXPECT_EQ(KeyTone::sampleCount(0.55), 24256);
  // The count of -1 marks an unusable duration, and the generators must turn it into an empty
  // result instead of a buffer size. A million seconds is finite but would need 4.41e10 samples.
  for (const double bad : {-0.1, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 1e6}) {
    EXPECT_EQ(KeyTone::sampleCount(bad), -1);
    EXPECT_TRUE(KeyTone::render({}, 1, bad, 0, 0, 0.8).empty());
    EXPECT_TRUE(KeyTone::pluck(1, 440, bad, 0.99).empty());
    EXPECT_TRUE(KeyTone::chirp(400, 800, bad).empty());
  }
  // A start time of that kind gives no tone either, whatever else the tone holds.
  const KeyTone::ModeLayer ring{.f = 880, .g = 1, .decay = 0.05};
  for (const double bad : {-0.001, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    // The first layer stays valid, so an empty result shows that one bad start time voids the
    // whole tone and does not just drop its own layer.
    KeyTone::ModeLayer lateRing = ring;
    lateRing.att = bad;
    const std::vector<KeyTone::Layer> modes = {ring, lateRing};
    EXPECT_TRUE(KeyTone::render(modes, 1, 0.1, 0, 0, 0.8).empty());
    const std::vector<KeyTone::Layer> bursts = {
        ring, KeyTone::NoiseLayer{.g = 1, .decay = 0.01, .att = bad}};
    EXPECT_TRUE(KeyTone::render(bursts, 1, 0.1, 0, 0, 0.8).empty());
    const std::vector<KeyTone::Part> parts = {{{1, 1}, 1, 0}, {{1}, 0.5, bad}};
    EXPECT_TRUE(KeyTone::mix(parts).empty());
  }
  EXPECT_EQ(KeyTone::pluck(3, 440, 0.1, 0.99).size(), 4410U);
  // These frequencies give no usable period from 44100 / frequency: infinite, far below one
  // sample, or not a number. The string must still have its full length, and finite samples.
  for (const double frequency : {0.0, 1e9, std::numeric_limits<double>::quiet_NaN()}) {
    const auto string = KeyTone::pluck(3, frequency, 0.01, 0.99);
    EXPECT_EQ(string.size(), 441U);
    EXPECT_TRUE(std::ranges::all_of(string, [](float x) { return std::isfinite(x); }));
  }
}

TEST(KeyToneShapes, FinishScalesToThePeakAndRampsTheTail) {
  const double samples[] = {0.5, -2, 1, 1, 1};
  // fade of 3 samples: the last two ramp to 2/3 and 1/3.
  const auto out = KeyTone::finish(samples, 1, 3.0 / 44100 + 1e-9);
  ASSERT_EQ(out.size(), 5U);
  EXPECT_FLOAT_EQ(out[0], 0.25F);
  EXPECT_FLOAT_EQ(out[1], -1.0F);
  EXPECT_FLOAT_EQ(out[2], 0.5F);
  EXPECT_FLOAT_EQ(out[3], static_cast<float>(0.5 * 2 / 3));
  EXPECT_FLOAT_EQ(out[4], static_cast<float>(0.5 / 3));
  const double zeros[] = {0, 0, 0};
  // With a peak of zero there is nothing to scale by; dividing by it would fill the buffer with
  // not-a-number.
  EXPECT_EQ(KeyTone::finish(zeros, 0.8, 0), (std::vector<float>{0, 0, 0}));
  // The peak is taken by absolute value: -2 is the largest, so the factor is 0.4 and the sign is
  // kept. A fade of 0 leaves the last sample at full size.
  const double pair[] = {0.5, -2};
  EXPECT_EQ(KeyTone::finish(pair, 0.8, 0), (std::vector<float>{0.2F, -0.8F}));
  // Ten samples with a fade of four samples' length: 0 to 6 only scaled, 7, 8 and 9 by 3/4,
  // 2/4 and 1/4.
  const double ten[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, -2};
  const auto faded = KeyTone::finish(ten, 1, 4.0 / 44100 + 1e-9);
  const float expected[] = {0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0.375F, 0.25F, -0.25F};
  EXPECT_EQ(faded, std::vector<float>(std::begin(expected), std::end(expected)));
  // The second part starts at sample 2, just after the first ends, so the sum is 1, 1, 0.5 before
  // it is scaled to a peak of 0.8.
  const std::vector<KeyTone::Part> parts = {{{1, 1}, 1, 0}, {{1}, 0.5, 2.0 / 44100}};
  EXPECT_EQ(KeyTone::mix(parts), (std::vector<float>{0.8F, 0.8F, 0.4F}));
  EXPECT_TRUE(KeyTone::mix({}).empty());
}

TEST(KeyToneShapes, EmptyRendersLateLayersAndShortStrings) {
  const std::vector<KeyTone::Layer> tone = {KeyTone::ModeLayer{.f = 880, .g = 1, .decay = 0.05}};
  EXPECT_TRUE(KeyTone::render(tone, 1, 0, 0, 0, 0.8).empty());
  // A layer that starts at or past the end adds nothing, not even noise draws.
  std::vector<KeyTone::Layer> late = tone;
  late.push_back(KeyTone::ModeLayer{.f = 440, .g = 5, .decay = 0.05, .att = 0.01});
  late.push_back(KeyTone::NoiseLayer{.g = 5, .decay = 0.05, .att = 0.02});
  EXPECT_EQ(KeyTone::render(late, 1, 0.01, 0, 0, 0.8), KeyTone::render(tone, 1, 0.01, 0, 0, 0.8));

  // At 30000 Hz the delay line holds 2 values: the first two draws, then their damped mean.
  const auto string = KeyTone::pluck(5, 30000, 0.1, 1); // the fade leaves the start alone
  KeyTone::Noise noise(5);
  const double first = noise.next();
  const double second = noise.next();
  ASSERT_GE(string.size(), 3U);
  // The scale applied by finish is unknown here, so the ratio of two samples is compared, in which
  // it cancels out.
  EXPECT_NEAR(string[0] / string[1], first / second, 1e-5);
  EXPECT_NEAR(string[2], (string[0] + string[1]) / 2, 1e-6);
}

// A chord of strings is played while it is mixed, without buffers: sample for sample the mix of
// the strings' plucks. Strings that grow (damping above 1) still peak where asked.
TEST(KeyToneShapes, StrumIsTheMixOfItsPlucks) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The chords cover staggered starts, strings of unequal length with negative gain or damping, a
  // string with no usable duration beside a playable one, an unusable start time and no strings at
  // all.
  const std::vector<std::vector<KeyTone::PluckedPart>> chords = {
      {{11, 523.25, 0.7, 0.997, 0.6, 0},
       {12, 659.25, 0.7, 0.997, 0.6, 0.035},
       {13, 880, 0.7, 0.997, 0.6, 0.07}},
      {{1, 30000, 0.01, 1, 1, 0.02}, {2, 440, 0.003, -0.9, 2, 0}, {3, 220, 0.05, 1.01, -1, 0}},
      {{4, 440, nan, 0.99, 1, 0.001}, {5, 0, 0.002, 0.99, 1, 0}},
      {{6, 440, 0.01, 0.99, 1, 0}, {7, 440, 0.01, 0.99, 1, nan}},
      {},
  };
  for (const auto& chord : chords) {
    std::vector<KeyTone::Part> parts;
    parts.reserve(chord.size());
    for (const KeyTone::PluckedPart& s : chord) {
      parts.push_back(
          {KeyTone::pluck(s.seed, s.frequency, s.duration, s.damping), s.gain, s.offset});
    }
    // The equality is exact, so strum must also repeat the scaling and fade each pluck gets on its
    // own before the parts are added.
    EXPECT_EQ(KeyTone::strum(chord), KeyTone::mix(parts));
  }
  // The string played out in full before it is finished: the shortcut to its largest value
  // (the first period, when the damping cannot make it grow) gives the same samples.
  for (const double damping : {0.99, 1.0, -1.0, 1.5, -1.2}) {
    KeyTone::Noise noise(9);
    std::vector<double> line(100); // 44100 / 440
    for (double& value : line) {
      value = noise.next();
    }
    std::vector<double> played(2205);
    for (std::size_t j = 0; j < played.size(); ++j) {
      const std::size_t k = j % line.size();
      played[j] = line[k];
      // The value is replaced after it is played. At the end of the line the neighbour is slot 0,
      // already renewed in this pass, so the update has to happen in place and not from a copy.
      line[k] = (line[k] + line[(k + 1) % line.size()]) * 0.5 * damping;
    }
    EXPECT_EQ(KeyTone::pluck(9, 440, 0.05, damping), KeyTone::finish(played, 0.8, 0.01)) << damping;
  }
}

// A steady mode's sine is turned sample by sample rather than taken of the phase summed step by
// step: the two stay within 1e-7 over a long, high mode, far below a 16-bit step (3e-5).
TEST(KeyToneShapes, ASteadyModeStaysWithinAHairOfTheSineOfItsSummedPhase) {
  const KeyTone::ModeLayer mode{.f = 4665, .g = 1, .decay = 0.32, .atk = 0.0015};
  std::vector<double> buffer(26460, 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const double t = static_cast<double>(i) / 44100;
    const double e = std::exp(-t / mode.decay);
    // The phase advances before the sine is taken, so sample 0 already stands one step in.
    phase += 2 * std::numbers::pi * mode.f / 44100;
    const double index = static_cast<double>(i);
    // The attack of 0.0015 s is 66.15 samples, cut to 66: the envelope climbs linearly from 0 and
    // reaches the plain decay at sample 66.
    buffer[i] = (index < 66 ? e * index / 66 : e) * std::sin(phase);
  }
  const std::vector<KeyTone::Layer> layers = {mode};
  // The two zeros switch off the high-pass and low-pass, as the hand-made buffer has neither. Its
  // finish call repeats the peak and the 0.004 s fade of render.
  const auto tone = KeyTone::render(layers, 1, 0.6, 0, 0, 0.75);
  const auto summed = KeyTone::finish(buffer, 0.75, 0.004);
  ASSERT_EQ(tone.size(), summed.size());
  float largest = 0;
  for (std::size_t i = 0; i < tone.size(); ++i) {
    largest = std::max(largest, std::abs(tone[i] - summed[i]));
  }
  EXPECT_LE(largest, 1e-7F);
}

TEST(KeyToneShapes, ABandPassedBurstAddsThreeTimesItsScaledOutput) {
  // The burst step by step: y through the band-pass, then y · g, then three times that. The
  // products are rounded in this order; y · (3 · g) differs in the last bit, which after the
  // whole-buffer filters changes sample 2032 of this tone.
  const std::vector<KeyTone::Layer> burst = {
      KeyTone::NoiseLayer{.g = 0.1, .decay = 0.01, .bp = 2500, .q = 1}};
  KeyTone::Noise noise(24);
  auto band = KeyTone::Biquad::bandPass(2500, 1);
  std::vector<double> buffer(2205, 0.0);
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const double e = std::exp(-(static_cast<double>(i) / 44100) / 0.01);
    if (e < 0.0001) {
      break;
    }
    buffer[i] = 3 * (band.step(e * noise.next()) * 0.1);
  }
  // Both filters carry state from sample to sample, so they run once over the finished sum,
  // low-pass first. Swapping them would change the rounding and break the exact comparison.
  auto low = KeyTone::Biquad::lowPass(8000);
  auto high = KeyTone::Biquad::highPass(90);
  for (double& x : buffer) {
    x = high.step(low.step(x));
  }
  EXPECT_EQ(KeyTone::render(burst, 24, 0.05, 90, 8000, 0.75), KeyTone::finish(buffer, 0.75, 0.004));
}

TEST(KeyToneShapes, RenderIsRepeatableAndPeaksWhereAsked) {
  const std::vector<KeyTone::Layer> layers = {
      KeyTone::ModeLayer{.f = 880, .g = 1, .decay = 0.05, .atk = 0.001},
      KeyTone::NoiseLayer{.g = 0.3, .decay = 0.01, .bp = 3000, .q = 2, .att = 0.002},
  };
  const auto tone = KeyTone::render(layers, 7, 0.1, 200, 9000, 0.8);
  EXPECT_EQ(tone.size(), 4410U);
  // The same seed must give the same samples again, so no noise or filter state may survive from
  // one call to the next.
  EXPECT_EQ(KeyTone::render(layers, 7, 0.1, 200, 9000, 0.8), tone);
  float top = 0;
  for (const float x : tone) {
    top = std::max(top, std::abs(x));
  }
  // The layers' gains and the filters shape the tone but do not set its level; the largest
  // absolute sample is the requested peak.
  EXPECT_FLOAT_EQ(top, 0.8F);
}

} // namespace
} // namespace tessel
