#include "TesselCore/look/KeyTone.h"

#include <algorithm>
#include <array>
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

// The samples a plucked string plays (Karplus-Strong): a delay line of one period of noise, each
// value replaced, as it is read, by the damped mean of itself and the next.
class PluckedString {
public:
  PluckedString(std::uint64_t seed, double frequency, double damping, std::size_t count)
      : damping_(damping) {
    const double period = std::round(kRate / frequency);
    std::size_t p = 2;
    if (period >= 3 && std::isfinite(period)) {
      p = static_cast<std::size_t>(std::min(period, static_cast<double>(count + 1)));
    }
    Noise noise(seed);
    line_.resize(p);
    for (double& value : line_) {
      value = noise.next();
    }
  }

  double next() {
    const double value = line_[k_];
    const std::size_t after = k_ + 1 == line_.size() ? 0 : k_ + 1;
    line_[k_] = (value + line_[after]) * 0.5 * damping_;
    k_ = after;
    return value;
  }

  std::size_t period() const { return line_.size(); }

private:
  std::vector<double> line_;
  std::size_t k_ = 0;
  double damping_;
};

// Sample i of count scaled to peak against the largest magnitude (1 when there is none) and
// ramped down over the last fade seconds, as a float.
class Finish {
public:
  Finish(double largest, double peak, double fade, std::size_t count)
      : largest_(largest > 0 ? largest : 1), peak_(peak), fade_(std::trunc(fade * kRate)),
        count_(count) {}

  float operator()(std::size_t i, double x) const {
    double v = x * peak_ / largest_;
    if (fade_ > 0 && static_cast<double>(i) > static_cast<double>(count_) - fade_) {
      v *= static_cast<double>(count_ - i) / fade_;
    }
    return static_cast<float>(v);
  }

private:
  double largest_, peak_, fade_;
  std::size_t count_;
};

// A plucked string of count samples finished to 0.8 with a 10 ms fade, sample by sample: the
// string is played once for its largest value and then again, so no buffer holds it.
class FinishedString {
public:
  FinishedString(const PluckedPart& pluck, std::size_t count)
      : pluck_(pluck), count_(count), string_(pluck.seed, pluck.frequency, pluck.damping, count),
        finish_(largest(pluck, count), 0.8, 0.01, count) {}

  float next() { return finish_(i_++, string_.next()); }

  void restart() {
    string_ = PluckedString(pluck_.seed, pluck_.frequency, pluck_.damping, count_);
    i_ = 0;
  }

private:
  // With a damping of at most 1 in magnitude no mean can outgrow the values it averages (rounding
  // keeps that bound too), so the largest value is among the first period, the noise itself.
  static double largest(const PluckedPart& pluck, std::size_t count) {
    PluckedString string(pluck.seed, pluck.frequency, pluck.damping, count);
    const std::size_t played =
        std::abs(pluck.damping) <= 1 ? std::min(count, string.period()) : count;
    double m = 0;
    for (std::size_t i = 0; i < played; ++i) {
      m = std::max(m, std::abs(string.next()));
    }
    return m;
  }

  PluckedPart pluck_;
  std::size_t count_;
  PluckedString string_;
  Finish finish_;
  std::size_t i_ = 0;
};

// The sources of a mix: rendered parts, and strings played as they are mixed.
struct PartSource {
  const Part& part;
  std::size_t i = 0;

  std::size_t size() const { return part.samples.size(); }
  double offset() const { return part.offset; }
  double gain() const { return part.gain; }
  float next() { return part.samples[i++]; }
  void restart() { i = 0; }
};

struct StringSource {
  explicit StringSource(const PluckedPart& pluck)
      : count(std::max<std::int64_t>(sampleCount(pluck.duration), 0)), pluck(pluck),
        string(pluck, static_cast<std::size_t>(count)) {}

  std::int64_t count;
  const PluckedPart& pluck;
  FinishedString string;

  std::size_t size() const { return static_cast<std::size_t>(count); }
  double offset() const { return pluck.offset; }
  double gain() const { return pluck.gain; }
  float next() { return string.next(); }
  void restart() { string.restart(); }
};

// The sources added at their offsets (each sample times its gain, in the sources' order) and
// finished to 0.8. Two passes over the sources, one for the largest sum and one to write, take
// the place of a buffer of the sums. No samples when an offset is not finite or below 0.
template <class Source> std::vector<float> mixed(std::span<Source> sources) {
  if (!std::ranges::all_of(sources, [](const Source& s) { return isTime(s.offset()); })) {
    return {};
  }
  std::vector<std::size_t> starts;
  starts.reserve(sources.size());
  std::size_t length = 0;
  for (const Source& source : sources) {
    starts.push_back(startOf(source.offset()));
    length = std::max(length, starts.back() + source.size());
  }
  if (length > static_cast<std::size_t>(maxWavSamples)) {
    return {};
  }
  // The sums of a block of samples, each source adding its samples in turn.
  std::array<double, 256> block{};
  const auto sumBlock = [&](std::size_t from, std::size_t to) {
    std::fill_n(block.begin(), to - from, 0.0);
    for (std::size_t k = 0; k < sources.size(); ++k) {
      const std::size_t first = std::max(from, starts[k]);
      const std::size_t end = std::min(to, starts[k] + sources[k].size());
      const double gain = sources[k].gain();
      for (std::size_t i = first; i < end; ++i) {
        block[i - from] += static_cast<double>(sources[k].next()) * gain;
      }
    }
  };
  double largest = 0;
  for (std::size_t from = 0; from < length; from += block.size()) {
    const std::size_t to = std::min(length, from + block.size());
    sumBlock(from, to);
    for (std::size_t i = from; i < to; ++i) {
      largest = std::max(largest, std::abs(block[i - from]));
    }
  }
  for (Source& source : sources) {
    source.restart();
  }
  const Finish finished(largest, 0.8, 0, length);
  std::vector<float> out(length);
  for (std::size_t from = 0; from < length; from += block.size()) {
    const std::size_t to = std::min(length, from + block.size());
    sumBlock(from, to);
    for (std::size_t i = from; i < to; ++i) {
      out[i] = finished(i, block[i - from]);
    }
  }
  return out;
}

void addMode(std::vector<double>& buffer, const ModeLayer& m) {
  const std::size_t n = buffer.size();
  const std::size_t start = startOf(m.att);
  if (start >= n) {
    return;
  }
  const double k = std::max(std::trunc(m.atk * kRate), 1.0);
  // A steady mode (no rise, no starting excess) turns by the same angle at every sample, so the
  // sine of each phase follows from the one before by a rotation instead of a call of sin: it
  // stays within 1e-7 of the sine of the phase summed step by step, far below a 16-bit step.
  const bool steady = m.rise == 0 && m.drop == 0;
  const double steadyStep = 2 * std::numbers::pi * m.f / kRate;
  const double turnSin = std::sin(steadyStep);
  const double turnCos = std::cos(steadyStep);
  double sine = 0;
  double cosine = 1;
  double phase = 0;
  for (std::size_t i = 0; start + i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double e = std::exp(-t / m.decay);
    if (e < kEnd) {
      return;
    }
    if (steady) {
      const double turned = sine * turnCos + cosine * turnSin;
      cosine = cosine * turnCos - sine * turnSin;
      sine = turned;
    } else {
      // A mode without rise needs no glide time constant (tau 0 would give 0/0 at the start),
      // and without a starting excess the factor is exactly 1: both skip their exp.
      const double glide = m.rise == 0 ? 1.0 : 1 + m.rise * (1 - std::exp(-t / m.tau));
      const double excess = m.drop == 0 ? 1.0 : 1 + m.drop * std::exp(-t / 0.004);
      const double frequency = m.f * glide * excess;
      phase += 2 * std::numbers::pi * frequency / kRate;
      sine = std::sin(phase);
    }
    const double index = static_cast<double>(i);
    const double a = index < k ? e * index / k : e;
    buffer[start + i] += m.g * a * sine;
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
  FinishedString string({seed, frequency, duration, damping}, static_cast<std::size_t>(n));
  std::vector<float> out(static_cast<std::size_t>(n));
  for (float& sample : out) {
    sample = string.next();
  }
  return out;
}

std::vector<float> mix(std::span<const Part> parts) {
  std::vector<PartSource> sources;
  sources.reserve(parts.size());
  for (const Part& part : parts) {
    sources.push_back({part});
  }
  return mixed(std::span(sources));
}

std::vector<float> strum(std::span<const PluckedPart> strings) {
  std::vector<StringSource> sources;
  sources.reserve(strings.size());
  for (const PluckedPart& string : strings) {
    sources.emplace_back(string);
  }
  return mixed(std::span(sources));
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
  double largest = 0;
  for (const double x : samples) {
    largest = std::max(largest, std::abs(x));
  }
  const Finish finished(largest, peak, fade, samples.size());
  std::vector<float> out(samples.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = finished(i, samples[i]);
  }
  return out;
}

} // namespace tessel::KeyTone
