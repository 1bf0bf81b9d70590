// The kana checks that run on every conversion answer, on a 20-character reading
// (targets: hasNonHiragana under 50 ns, hiraganaScalars under 200 ns).

#include <benchmark/benchmark.h>
#include <string_view>

#include "TesselCore/base/KanaFold.h"

namespace {

// 20 characters, all hiragana: hasNonHiragana walks the whole text.
constexpr std::string_view hiraganaReading = "きょうはいいてんきですねあしたもはれるか";

// 20 characters of katakana with long-vowel marks, which hiraganaScalars folds.
constexpr std::string_view katakanaReading = "ラーメンヲタベタアトハアイスクリームダネ";

void BM_HasNonHiraganaReading(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::hasNonHiragana(hiraganaReading));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HasNonHiraganaReading);

void BM_HiraganaScalarsReading(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::hiraganaScalars(katakanaReading));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HiraganaScalarsReading);

} // namespace
