#include "TesselCore/look/KeyTone.h"

#include <algorithm>
#include <cmath>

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
