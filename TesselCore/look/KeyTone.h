#pragma once
// The sound engine behind the key sounds: the shared noise generator and the writer that turns
// samples into the bytes of a 16-bit mono WAV file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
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

// A noise burst: gain, envelope time constant, optional band-pass (centre, quality), high-pass
// and low-pass cutoffs (0 = none), start time.
struct NoiseLayer {
  double g = 0, decay = 0, bp = 0, q = 0, hp = 0, lp = 0, att = 0;
};
// A decaying sine: base frequency, gain, envelope time constant, relative pitch rise reached
// with time constant tau, relative starting excess fading in 4 ms, fade-in length, start time.
struct ModeLayer {
  double f = 0, g = 0, decay = 0, rise = 0, tau = 0, drop = 0, atk = 0, att = 0;
};
using Layer = std::variant<NoiseLayer, ModeLayer>;

// A direct-form-I biquad filter; coefficients already divided by a0.
struct Biquad {
  double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  static constexpr double maxFrequency = 19845; // 0.45 of the sample rate
  static constexpr double shelfDivisor = 1.414;

  static Biquad bandPass(double center, double q);
  static Biquad highPass(double cutoff);
  static Biquad lowPass(double cutoff);
  double step(double x);
};

// ceil(duration * sampleRate), or -1 for a duration that is not finite, negative or beyond the
// WAV limit.
std::int64_t sampleCount(double duration);

// Sums the layers into duration seconds (one noise generator from seed shared by the noise
// layers), filters the whole buffer (low-pass, then high-pass; 0 = none) and finishes it to
// peak with a 4 ms fade. A layer whose start is not finite or below 0 gives no samples.
std::vector<float> render(std::span<const Layer> layers, std::uint64_t seed, double duration,
                          double highPass, double lowPass, double peak);
// A plucked string; a period below 3 samples (or not finite) uses 2.
std::vector<float> pluck(std::uint64_t seed, double frequency, double duration, double damping);
struct Part {
  std::vector<float> samples;
  double gain = 1;
  double offset = 0; // seconds
};
// The parts added at their offsets, finished to 0.8; no samples when an offset is not finite or
// below 0.
std::vector<float> mix(std::span<const Part> parts);
// A string of a chord: the arguments of its pluck, its gain and its offset in seconds.
struct PluckedPart {
  std::uint64_t seed = 0;
  double frequency = 0, duration = 0, damping = 0;
  double gain = 1;
  double offset = 0; // seconds
};
// The mix of the strings' plucks, sample for sample, played as they are mixed: no buffer holds a
// string or the sum.
std::vector<float> strum(std::span<const PluckedPart> strings);
// A filtered square blip that jumps from one frequency to another at 35 % of its length.
std::vector<float> chirp(double from, double to, double duration);
// Scales to peak and ramps the last fade seconds down.
std::vector<float> finish(std::span<const double> samples, double peak, double fade);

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
