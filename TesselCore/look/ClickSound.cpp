/*
 * Synthesises a key click in three stages, each built on the one before: signal computes raw
 * values, samples scales them to the wanted peak as 16-bit PCM, and wav wraps those in a file. The
 * noise generator starts from the same seed on each call, so equal shapes give equal clicks.
 */
#include "TesselCore/look/ClickSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TesselCore/look/KeyTone.h"

namespace tessel::ClickSound {

namespace {

constexpr std::uint64_t kNoiseSeed = 0x2545F491;

// exp(-elapsed / constant), taking its limit at a constant of 0: 1 at the hit, 0 after.
double envelope(double elapsed, double constant) {
  // Dividing by a zero constant would give NaN at the hit itself, 0 / 0.
  if (constant == 0) {
    return elapsed == 0 ? 1.0 : 0.0;
  }
  return std::exp(-elapsed / constant);
}

} // namespace

const Shape& tick() {
  static const Shape shape{0.41, {{0, 1}}, 0.00026, 11560, 0.38, 700, 0.033, 1.0};
  return shape;
}

const Shape& seat() {
  static const Shape shape{0.28, {{0, 1}}, 0.0004, 8500, 0.75, 0, 0, 1.0};
  return shape;
}

std::vector<double> signal(const Shape& shape) {
  double last = 0;
  for (const Hit& hit : shape.hits) {
    if (!std::isfinite(hit.at) || hit.at < 0) {
      return {};
    }
    last = std::max(last, hit.at);
  }
  if (!std::isfinite(shape.decay)) {
    return {};
  }
  // Twelve time constants let the last hit die away, with 2 ms added. For tick this is (0.00312 +
  // 0.002) * 44100 = 225.79, cut to 225 samples.
  const double count = std::trunc((12 * shape.decay + last + 0.002) * KeyTone::sampleRate);
  // Negated so that a NaN count is refused too.
  if (!(count <= static_cast<double>(KeyTone::maxWavSamples))) {
    return {};
  }
  const auto n = static_cast<std::size_t>(std::max(count, 0.0));
  // A negative constant would make the envelope grow instead of fade.
  if (shape.decay < 0) {
    return std::vector<double>(n, 0.0);
  }

  const double rate = KeyTone::sampleRate;
  // Feedback for a pole pair at radius `purity` and the angle of `center`; a radius below 1 makes
  // the ringing die out.
  const double c1 = 2 * shape.purity * std::cos(2 * std::numbers::pi * shape.center / rate);
  const double c2 = shape.purity * shape.purity;
  double y1 = 0;
  double y2 = 0;
  KeyTone::Noise noise(kNoiseSeed);
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Drawn for every sample, even before the first hit, so the noise depends on the sample index
    // alone.
    const double w = noise.next();
    double exc = 0;
    double body = 0;
    for (const Hit& hit : shape.hits) {
      if (hit.at > t) {
        continue;
      }
      const double elapsed = t - hit.at;
      exc += hit.gain * envelope(elapsed, shape.decay);
      if (shape.bodyPitch > 0) {
        body += hit.gain * std::sin(2 * std::numbers::pi * shape.bodyPitch * elapsed) *
                envelope(elapsed, 2 * shape.decay);
      }
    }
    const double y = c1 * y1 - c2 * y2 + w * exc;
    out[i] = (y - shape.brightness * y1) + 4 * shape.bodyGain * body;
    // Shift only after the output is taken, which needs `y1` to be the previous value still.
    y2 = y1;
    y1 = y;
  }
  return out;
}

std::vector<std::int16_t> samples(const Shape& shape) {
  const std::vector<double> out = signal(shape);
  double m = 1;
  if (!out.empty()) {
    m = 0;
    for (const double value : out) {
      m = std::max(m, std::abs(value));
    }
  }
  // The floor keeps an all-zero signal from being divided by zero.
  const double d = std::max(m, 0.0001);
  std::vector<std::int16_t> pcm;
  pcm.reserve(out.size());
  for (const double value : out) {
    pcm.push_back(KeyTone::pcm16(value / d * shape.amplitude));
  }
  return pcm;
}

std::vector<std::uint8_t> wav(const Shape& shape) {
  return KeyTone::wavOfPcm(samples(shape));
}

} // namespace tessel::ClickSound
