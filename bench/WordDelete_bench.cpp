// WordDelete::count on a sentence longer than the 40-character tokenizer window, through ICU's
// Japanese word break iterator (target: under 50 µs).

#include <benchmark/benchmark.h>
#include <optional>
#include <string_view>

#include "TesselCore/input/WordDelete.h"

namespace {

// 47 characters of kanji, kana and punctuation, ending in a particle after a noun.
constexpr std::string_view sentence = "昨日の会議で決まったことを皆さんにお知らせします。来週の打ち"
                                      "合わせは午後三時から本社の会議室で";

void BM_WordDeleteCount(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::WordDelete::count(sentence, std::nullopt));
  }
}
BENCHMARK(BM_WordDeleteCount);

void BM_WordDeleteCountJustDeleted(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::WordDelete::count(sentence, "す"));
  }
}
BENCHMARK(BM_WordDeleteCountJustDeleted);

} // namespace
