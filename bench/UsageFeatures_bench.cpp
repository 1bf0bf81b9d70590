// The usage features at their 20,000-usage cap: absorbing a commit (target: under 50 µs), and
// storing and loading the full record and a full 20,000-event typing buffer (target: under
// 300 ms each for encode plus decode).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TesselCore/input/RawTypingBuffer.h"
#include "TesselCore/input/UsageFeatures.h"
#include "TesselCore/testing/SampleText.h"

namespace {

using tessel::Moment;
using tessel::RawTypingBuffer;
using tessel::TypingEvent;
using tessel::UsageFeatures;

// Deterministic kana and kanji text of the given length.
std::string textOf(std::uint32_t seed, int length) {
  static constexpr std::string_view characters[] = {"あ", "い", "う", "え", "お", "か", "き", "く",
                                                    "日", "本", "語", "を", "は", "の", "、", "で"};
  return tessel::testing::sampleText(seed, length, characters);
}

TypingEvent eventOf(int reading, int text, std::uint32_t context, double at) {
  std::vector<std::string> shown;
  for (int index = 0; index < 12; ++index) {
    shown.push_back(textOf(context + index, 2));
  }
  return TypingEvent("よみ" + std::to_string(reading), "語" + std::to_string(text),
                     textOf(context, 60), textOf(context * 7 + 1, 20), Moment{at},
                     TypingEvent::Source::typed, shown);
}

// 20,000 usages, 12 per reading, each with 32 keys from two contexts.
const UsageFeatures& fullFeatures() {
  static const UsageFeatures features = [] {
    UsageFeatures built;
    double at = 0;
    for (int reading = 0; built.usageCount() < UsageFeatures::maxUsages; ++reading) {
      for (int text = 0; text < 12 && built.usageCount() < UsageFeatures::maxUsages; ++text) {
        built.absorb(eventOf(reading, text, static_cast<std::uint32_t>(reading * 12 + text), ++at));
        built.absorb(eventOf(reading, text, static_cast<std::uint32_t>(reading * 13 + text), ++at));
      }
    }
    return built;
  }();
  return features;
}

void BM_AbsorbAtCap(benchmark::State& state) {
  UsageFeatures features = fullFeatures();
  int reading = 1'000'000;
  double at = 1e9;
  for (auto _ : state) {
    features.absorb(eventOf(reading++, 0, static_cast<std::uint32_t>(reading), ++at));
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

void BM_EncodeDecodeBuffer(benchmark::State& state) {
  RawTypingBuffer buffer;
  for (int index = 0; index < static_cast<int>(RawTypingBuffer::maxEvents); ++index) {
    buffer.append(eventOf(index % 3000, index % 12, static_cast<std::uint32_t>(index), index));
  }
  for (auto _ : state) {
    const auto text = tessel::encodeJson(buffer);
    benchmark::DoNotOptimize(tessel::decodeJson<RawTypingBuffer>(*text));
  }
}
BENCHMARK(BM_EncodeDecodeBuffer)->Unit(benchmark::kMillisecond);

} // namespace
