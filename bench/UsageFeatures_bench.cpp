// The usage features at their 20,000-usage cap: absorbing a commit (target: under 50 µs), and
// storing and loading the full record and a full 20,000-event typing buffer, each against
// nlohmann-json's parse of the same text (target: encode plus decode at most 1.3 times the
// parse).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TesselCore/input/RawTypingBuffer.h"
#include "TesselCore/input/UsageFeatures.h"
#include "TesselCore/testing/KeyboardSamples.h"

namespace {

using tessel::Moment;
using tessel::RawTypingBuffer;
using tessel::TypingEvent;
using tessel::UsageFeatures;

using tessel::testing::sampleCommit;

// 20,000 usages, 12 per reading, each with 32 keys from two contexts.
const UsageFeatures& fullFeatures() {
  static const UsageFeatures features = tessel::testing::fullUsageFeatures();
  return features;
}

void BM_AbsorbAtCap(benchmark::State& state) {
  UsageFeatures features = fullFeatures();
  int reading = 1'000'000;
  double at = 1e9;
  for (auto _ : state) {
    ++reading;
    features.absorb(sampleCommit(reading, 0, static_cast<std::uint32_t>(reading), ++at));
  }
  benchmark::DoNotOptimize(features.usageCount());
}
BENCHMARK(BM_AbsorbAtCap);

void BM_EncodeDecodeFeatures(benchmark::State& state) {
  const UsageFeatures& features = fullFeatures();
  for (auto _ : state) {
    const auto text = tessel::encodeJson(features);
    benchmark::DoNotOptimize(tessel::decodeJson<UsageFeatures>(*text));
  }
}
BENCHMARK(BM_EncodeDecodeFeatures)->Unit(benchmark::kMillisecond);

void BM_EncodeFeatures(benchmark::State& state) {
  const UsageFeatures& features = fullFeatures();
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::encodeJson(features));
  }
}
BENCHMARK(BM_EncodeFeatures)->Unit(benchmark::kMillisecond);

void BM_ParseFeatures(benchmark::State& state) {
  const auto text = *tessel::encodeJson(fullFeatures());
  state.SetLabel(std::to_string(text.size()) + " bytes");
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::parseJson(text));
  }
}
BENCHMARK(BM_ParseFeatures)->Unit(benchmark::kMillisecond);

// 20,000 events, 60 + 20 characters of context and 12 shown candidates each.
const RawTypingBuffer& fullBuffer() {
  static const RawTypingBuffer buffer = [] {
    RawTypingBuffer full;
    for (int index = 0; index < static_cast<int>(RawTypingBuffer::maxEvents); ++index) {
      full.append(sampleCommit(index % 3000, index % 12, static_cast<std::uint32_t>(index), index));
    }
    return full;
  }();
  return buffer;
}

void BM_EncodeDecodeBuffer(benchmark::State& state) {
  const RawTypingBuffer& buffer = fullBuffer();
  for (auto _ : state) {
    const auto text = tessel::encodeJson(buffer);
    benchmark::DoNotOptimize(tessel::decodeJson<RawTypingBuffer>(*text));
  }
}
BENCHMARK(BM_EncodeDecodeBuffer)->Unit(benchmark::kMillisecond);

void BM_EncodeBuffer(benchmark::State& state) {
  const RawTypingBuffer& buffer = fullBuffer();
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::encodeJson(buffer));
  }
}
BENCHMARK(BM_EncodeBuffer)->Unit(benchmark::kMillisecond);

// nlohmann-json's parse of the buffer's text into a document: the floor for encode plus decode.
void BM_ParseBuffer(benchmark::State& state) {
  const auto text = *tessel::encodeJson(fullBuffer());
  state.SetLabel(std::to_string(text.size()) + " bytes");
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::parseJson(text));
  }
}
BENCHMARK(BM_ParseBuffer)->Unit(benchmark::kMillisecond);

} // namespace
