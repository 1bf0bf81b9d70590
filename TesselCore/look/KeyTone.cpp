#include "TesselCore/look/KeyTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessel::KeyTone {

Noise::Noise(std::uint64_t seed) : state_(static_cast<std::uint32_t>(seed)) {
  if (state_ == 0) {
    state_ = 1;
  }
}

std::uint32_t Noise::nextState() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

double Noise::next() {
  return static_cast<double>(nextState()) / 4294967295.0 * 2.0 - 1.0;
}

std::int16_t pcm16(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  if (value >= 1) {
    return 32767;
  }
  return static_cast<std::int16_t>(std::trunc(std::max(value, -1.0) * 32767.0));
}

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
  }
}

void putText(std::vector<std::uint8_t>& out, const char* text) {
  for (; *text != '\0'; ++text) {
    out.push_back(static_cast<std::uint8_t>(*text));
  }
}

} // namespace

std::vector<std::uint8_t> wavOfPcm(std::span<const std::int16_t> samples) {
  if (samples.size() > static_cast<std::size_t>(maxWavSamples)) {
    return {};
  }
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + samples.size() * 2);
  putText(out, "RIFF");
  put32(out, 36 + dataSize);
  putText(out, "WAVEfmt ");
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, sampleRate);
  put32(out, sampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  putText(out, "data");
  put32(out, dataSize);
  for (const std::int16_t sample : samples) {
    put16(out, static_cast<std::uint16_t>(sample));
  }
  return out;
}

std::vector<std::uint8_t> wav(std::span<const float> samples, double amplitude) {
  if (samples.size() > static_cast<std::size_t>(maxWavSamples)) {
    return {};
  }
  const double a = amplitude > 0 ? std::min(amplitude, 1.0) : 0.0;
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  for (const float sample : samples) {
    pcm.push_back(pcm16(static_cast<double>(sample) * a));
  }
  return wavOfPcm(pcm);
}

} // namespace tessel::KeyTone

namespace tessel::KeyTone {

namespace {

constexpr double kRate = sampleRate;
constexpr double kEnd = 0.0001; // an envelope below this has ended

struct Shelf {
  double s, c, alpha;
};

Shelf shelf(double frequency, double alphaDivisor) {
  const double w = 2 * std::numbers::pi * std::min(frequency, Biquad::maxFrequency) / kRate;
  const double s = std::sin(w);
  return {s, std::cos(w), s / alphaDivisor};
}

Biquad divided(double b0, double b1, double b2, double a1, double a2, double a0) {
  return Biquad{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// Whether seconds is a time a tone can hold: finite and not before 0.
bool isTime(double seconds) {
  return std::isfinite(seconds) && seconds >= 0;
}

std::size_t startOf(double seconds) {
  const double start = std::trunc(seconds * kRate);
  if (!(start >= 0)) {
    return 0;
  }
  return start > static_cast<double>(maxWavSamples) ? static_cast<std::size_t>(maxWavSamples) + 1
                                                    : static_cast<std::size_t>(start);
}

void addMode(std::vector<double>& buffer, const ModeLayer& m) {
  const std::size_t n = buffer.size();
  const std::size_t start = startOf(m.att);
  if (start >= n) {
    return;
  }
  const double k = std::max(std::trunc(m.atk * kRate), 1.0);
  double phase = 0;
  for (std::size_t i = 0; start + i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double e = std::exp(-t / m.decay);
    if (e < kEnd) {
      return;
    }
    // A steady mode needs no glide time constant (tau 0 would give 0/0 at the start), and
    // without a starting excess the factor is exactly 1: both skip their exp.
    const double glide = m.rise == 0 ? 1.0 : 1 + m.rise * (1 - std::exp(-t / m.tau));
    const double excess = m.drop == 0 ? 1.0 : 1 + m.drop * std::exp(-t / 0.004);
    const double frequency = m.f * glide * excess;
    phase += 2 * std::numbers::pi * frequency / kRate;
    const double index = static_cast<double>(i);
    const double a = index < k ? e * index / k : e;
    buffer[start + i] += m.g * a * std::sin(phase);
  }
}

void addNoise(std::vector<double>& buffer, const NoiseLayer& layer, Noise& noise) {
  std::vector<Biquad> chain;
  if (layer.bp > 0) {
    chain.push_back(Biquad::bandPass(layer.bp, layer.q));
  }
  if (layer.hp > 0) {
    chain.push_back(Biquad::highPass(layer.hp));
  }
  if (layer.lp > 0) {
    chain.push_back(Biquad::lowPass(layer.lp));
  }
  const std::size_t n = buffer.size();
  const std::size_t start = startOf(layer.att);
  for (std::size_t i = start; i < n; ++i) {
    const double e = std::exp(-(static_cast<double>(i - start) / kRate) / layer.decay);
    if (e < kEnd) {
      return;
    }
    double y = e * noise.next();
    for (Biquad& filter : chain) {
      y = filter.step(y);
    }
    // A band-passed burst keeps only a narrow band, so its output counts three times.
    const double out = y * layer.g;
    buffer[i] += layer.bp > 0 ? 3 * out : out;
  }
}

} // namespace

Biquad Biquad::bandPass(double center, double q) {
  const Shelf f = shelf(center, 1);
  const double alpha = f.s / (2 * q);
  return divided(alpha, 0, -alpha, -2 * f.c, 1 - alpha, 1 + alpha);
}

Biquad Biquad::highPass(double cutoff) {
  const Shelf f = shelf(cutoff, shelfDivisor);
  return divided((1 + f.c) / 2, -(1 + f.c), (1 + f.c) / 2, -2 * f.c, 1 - f.alpha, 1 + f.alpha);
}

Biquad Biquad::lowPass(double cutoff) {
  const Shelf f = shelf(cutoff, shelfDivisor);
  return divided((1 - f.c) / 2, 1 - f.c, (1 - f.c) / 2, -2 * f.c, 1 - f.alpha, 1 + f.alpha);
}

double Biquad::step(double x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

std::int64_t sampleCount(double duration) {
  const double count = std::ceil(duration * kRate);
  if (!(count >= 0) || count > static_cast<double>(maxWavSamples)) {
    return -1;
  }
  return static_cast<std::int64_t>(count);
}

std::vector<float> render(std::span<const Layer> layers, std::uint64_t seed, double duration,
                          double highPass, double lowPass, double peak) {
  const std::int64_t n = sampleCount(duration);
  if (n < 0) {
    return {};
  }
  const auto startsAtATime = [](const Layer& layer) {
    return isTime(std::visit([](const auto& l) { return l.att; }, layer));
  };
  if (!std::ranges::all_of(layers, startsAtATime)) {
    return {};
  }
  std::vector<double> buffer(static_cast<std::size_t>(n), 0.0);
  Noise noise(seed);
  for (const Layer& layer : layers) {
    if (const auto* mode = std::get_if<ModeLayer>(&layer)) {
      addMode(buffer, *mode);
    } else {
      addNoise(buffer, std::get<NoiseLayer>(layer), noise);
    }
  }
  if (lowPass > 0) {
    Biquad filter = Biquad::lowPass(lowPass);
    for (double& x : buffer) {
      x = filter.step(x);
    }
  }
  if (highPass > 0) {
    Biquad filter = Biquad::highPass(highPass);
    for (double& x : buffer) {
      x = filter.step(x);
    }
  }
  return finish(buffer, peak, 0.004);
}

std::vector<float> pluck(std::uint64_t seed, double frequency, double duration, double damping) {
  const std::int64_t n = sampleCount(duration);
  if (n < 0) {
    return {};
  }
  const double period = std::round(kRate / frequency);
  std::size_t p = 2;
  if (period >= 3 && std::isfinite(period)) {
    p = static_cast<std::size_t>(std::min(period, static_cast<double>(n + 1)));
  }
  Noise noise(seed);
  std::vector<double> line(p);
  for (double& value : line) {
    value = noise.next();
  }
  std::vector<double> out(static_cast<std::size_t>(n));
  for (std::size_t j = 0; j < out.size(); ++j) {
    const std::size_t k = j % p;
    out[j] = line[k];
    line[k] = (line[k] + line[(k + 1) % p]) * 0.5 * damping;
  }
  return finish(out, 0.8, 0.01);
}

std::vector<float> mix(std::span<const Part> parts) {
  if (!std::ranges::all_of(parts, [](const Part& part) { return isTime(part.offset); })) {
    return {};
  }
  std::size_t length = 0;
  for (const Part& part : parts) {
    length = std::max(length, startOf(part.offset) + part.samples.size());
  }
  if (length > static_cast<std::size_t>(maxWavSamples)) {
    return {};
  }
  std::vector<double> buffer(length, 0.0);
  for (const Part& part : parts) {
    const std::size_t start = startOf(part.offset);
    for (std::size_t i = 0; i < part.samples.size(); ++i) {
      buffer[start + i] += static_cast<double>(part.samples[i]) * part.gain;
    }
  }
  return finish(buffer, 0.8, 0);
}

std::vector<float> chirp(double from, double to, double duration) {
  static constexpr double kLowPass = 5000;
  static constexpr std::size_t kFade = 176;
  const std::int64_t count = sampleCount(duration);
  if (count < 0) {
    return {};
  }
  const auto n = static_cast<std::size_t>(count);
  Biquad filter = Biquad::lowPass(kLowPass);
  double phase = 0;
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += (t < 0.35 * duration ? from : to) / kRate;
    const double square = phase - std::floor(phase) < 0.5 ? 1.0 : -1.0;
    const double s = 0.5 * square * std::exp(-t / (0.45 * duration)) *
                     std::min(static_cast<double>(i) / 40, 1.0);
    out[i] = filter.step(s);
  }
  const std::size_t fadeFrom = n > kFade ? n - kFade : 0;
  std::vector<float> result(n);
  for (std::size_t i = 0; i < n; ++i) {
    double v = out[i];
    if (i >= fadeFrom) {
      v *= static_cast<double>(n - i) / static_cast<double>(kFade);
    }
    result[i] = static_cast<float>(v);
  }
  return result;
}

std::vector<float> finish(std::span<const double> samples, double peak, double fade) {
  double m = 0;
  for (const double x : samples) {
    m = std::max(m, std::abs(x));
  }
  if (!(m > 0)) {
    m = 1;
  }
  const double k = std::trunc(fade * kRate);
  const std::size_t n = samples.size();
  std::vector<float> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    double v = samples[i] * peak / m;
    if (k > 0 && static_cast<double>(i) > static_cast<double>(n) - k) {
      v *= static_cast<double>(n - i) / k;
    }
    out[i] = static_cast<float>(v);
  }
  return out;
}

} // namespace tessel::KeyTone
