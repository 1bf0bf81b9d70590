// TypoFixer::fixes of a 10-character reading with many possible typos (target: under 20 µs).

#include <benchmark/benchmark.h>

#include "TesselCore/input/TypoFixer.h"

namespace {

void BM_TypoFixes(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::TypoFixer::fixes("はつぴようかいしゆつ", 10, 2));
  }
}
BENCHMARK(BM_TypoFixes);

void BM_TypoFixesUnlimited(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::TypoFixer::fixes("はつぴようかいしゆつ", 1000, 2));
  }
}
BENCHMARK(BM_TypoFixesUnlimited);

} // namespace
