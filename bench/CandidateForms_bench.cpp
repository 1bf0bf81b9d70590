// The katakana rules run on every conversion answer: HalfwidthKana::place followed by
// KatakanaSlot::place over 30 candidates for a 10-character reading (target: under 10 µs).

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "TesselCore/input/HalfwidthKana.h"
#include "TesselCore/input/KatakanaSlot.h"

namespace {

constexpr const char* reading = "こんぴゅーたーげーむ";

// An engine's answer: kanji and mixed candidates, the katakana form far down the list.
std::vector<tessel::ConversionCandidate> engineAnswer() {
  std::vector<tessel::ConversionCandidate> list;
  for (int index = 0; index < 30; ++index) {
    const std::string text = index == 20 ? "コンピューターゲーム" : "候補" + std::to_string(index);
    list.emplace_back(text, 10, index);
  }
  return list;
}

void BM_KatakanaFormsPlace(benchmark::State& state) {
  const auto answer = engineAnswer();
  for (auto _ : state) {
    auto list = tessel::HalfwidthKana::place(answer, reading);
    list = tessel::KatakanaSlot::place(std::move(list), reading);
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_KatakanaFormsPlace);

} // namespace
