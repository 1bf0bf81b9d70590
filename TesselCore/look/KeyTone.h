#pragma once
// The sound engine behind the key sounds: the shared noise generator and the writer that turns
// samples into the bytes of a 16-bit mono WAV file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessel::KeyTone {

// Samples per second; every time and frequency is converted with it.
inline constexpr int sampleRate = 44100;
// The most samples a WAV image holds, so that its RIFF size fits in 32 bits.
inline constexpr std::int64_t maxWavSamples = 2147483629;

// A 32-bit xorshift generator of values from -1 to 1; seed 0 starts like seed 1.
class Noise {
public:
  explicit Noise(std::uint64_t seed);
  // Advances the state and returns it.
  std::uint32_t nextState();
  // Advances the state and returns it scaled to -1...1.
  double next();

private:
  std::uint32_t state_;
};

// One sample as a signed 16-bit value: 32767 at or above 1, -32767 at or below -1, truncated
// toward zero between, 0 for NaN.
std::int16_t pcm16(double value);

// The 44-byte header of a mono 16-bit WAV file at sampleRate followed by the samples (pcm16 of
// each times the volume factor clamped to 0...1). More than maxWavSamples samples give no
// bytes.
std::vector<std::uint8_t> wav(std::span<const float> samples, double amplitude);
// The header and the given 16-bit samples.
std::vector<std::uint8_t> wavOfPcm(std::span<const std::int16_t> samples);

} // namespace tessel::KeyTone
