// ContextRanker::rank against usage features at their cap: 20,000 usages of 32 keys over 3,000
// readings, a reading with 12 usages, 30 engine candidates and a full context (target: under
// 0.5 ms).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TesselCore/input/ContextRanker.h"
#include "TesselCore/testing/SampleText.h"

namespace {

using tessel::ConversionCandidate;
using tessel::Moment;
using tessel::TypingEvent;
using tessel::UsageFeatures;

std::string kanaOf(std::uint32_t seed, int length) {
  static constexpr std::string_view kana[] = {"あ", "い", "う", "え", "お", "か", "き", "く",
                                              "け", "こ", "さ", "し", "す", "せ", "そ", "た"};
  return tessel::testing::sampleText(seed, length, kana);
}

// Distinct readings that begin with one of 16 pairs: reading 0 is the pair かん itself, which
// about 190 longer readings complete.
std::string readingOf(int index) {
  static const char* const starts[] = {"かん", "かい", "かく", "きょ", "しん", "せい",
                                       "こう", "そう", "とう", "たい", "あい", "いち",
                                       "おお", "えい", "うん", "さい"};
  static const char* const digits[] = {"あ", "い", "う", "え", "お", "か", "き", "く",
                                       "け", "こ", "さ", "し", "す", "せ", "そ", "た"};
  std::string reading = starts[index % 16];
  if (index == 0) {
    return reading;
  }
  for (int rest = index / 16 + 1; rest > 0; rest /= 16) {
    reading += digits[rest % 16];
  }
  return reading;
}

const UsageFeatures& fullFeatures() {
  static const UsageFeatures features = [] {
    UsageFeatures built;
    double at = 0;
    for (int usage = 0; built.usageCount() < UsageFeatures::maxUsages; ++usage) {
      // Reading 0 ("かん") gets 12 usages; the rest share what is left.
      const int reading = usage < 12 ? 0 : 1 + usage % 2999;
      const std::string text = "語" + std::to_string(usage);
      for (const std::uint32_t context : {static_cast<std::uint32_t>(usage), 7u * usage + 1}) {
        built.absorb(TypingEvent(readingOf(reading), text, kanaOf(context, 60),
                                 kanaOf(context + 3, 20), Moment{++at}, TypingEvent::Source::typed,
                                 {}));
      }
    }
    return built;
  }();
  return features;
}

void BM_RankAtCap(benchmark::State& state) {
  const UsageFeatures& features = fullFeatures();
  std::vector<ConversionCandidate> engine;
  for (int index = 0; index < 30; ++index) {
    engine.emplace_back("候補" + std::to_string(index), 2, index);
  }
  const std::string left = kanaOf(5, 60);
  const std::string right = kanaOf(8, 20);
  state.SetLabel(std::to_string(features.usages("かん").size()) + " usages, " +
                 std::to_string(features.completions("かん", 1000).size()) + " completions");
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::ContextRanker::rank(engine, "かん", left, right, features,
                                                         tessel::ContextRanker::defaultThreshold));
  }
}
BENCHMARK(BM_RankAtCap);

} // namespace
