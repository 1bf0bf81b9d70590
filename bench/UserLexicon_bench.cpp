// UserLexicon::candidates over 5,000 entries with a 3-kana reading and limit 10, as the
// composition asks on every keystroke (target: at most 0.5 ms per call).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "TesselCore/testing/KeyboardSamples.h"

namespace {

void BM_UserLexiconCandidates(benchmark::State& state) {
  const auto lexicon = tessel::testing::wordBookOf5000();
  std::size_t found = 0;
  for (auto _ : state) {
    const auto candidates = lexicon.candidates("かんじ", 10);
    found = candidates.size();
    benchmark::DoNotOptimize(candidates);
  }
  state.counters["candidates"] = static_cast<double>(found);
}
BENCHMARK(BM_UserLexiconCandidates)->Unit(benchmark::kMicrosecond);

} // namespace
