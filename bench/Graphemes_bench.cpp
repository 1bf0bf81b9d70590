// graphemeCount on a typical kana reading, which takes the fast path (target: under 1 µs),
// and on mixed text with emoji and combining marks, which goes through ICU's iterator.

#include <benchmark/benchmark.h>
#include <string_view>

#include "TesselCore/base/Graphemes.h"

namespace {

// 20 characters, all standalone hiragana.
constexpr std::string_view kanaReading = "きょうはいいてんきですねあしたもはれるか";

// 20 characters: a ZWJ family, a flag, a skin-toned thumb, か with a combining voiced mark,
// a decomposed é, Hangul jamo, CR LF, spaces, letters and kana.
constexpr std::string_view mixedText =
    "👨‍👩‍👧‍👦 🇯🇵 👍🏽 か\u3099き e\u0301 "
    "\u1100\u1161\u11A8\r\nabcーカナ!";

void BM_GraphemeCountKanaReading(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::graphemeCount(kanaReading));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GraphemeCountKanaReading);

void BM_GraphemeCountMixedText(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::graphemeCount(mixedText));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GraphemeCountMixedText);

} // namespace
