// UserLexicon::candidates over 5,000 entries with a 3-kana reading and limit 10, as the
// composition asks on every keystroke (target: at most 0.5 ms per call).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/words/UserLexicon.h"

namespace {

// 5,000 word-book entries: readings of 2 to 7 kana spread over the syllabary, so that a few
// dozen start with any 3-kana reading, and texts of a few kanji.
tessel::UserLexicon bookOf5000() {
  std::vector<tessel::UserLexicon::Entry> entries;
  entries.reserve(5000);
  for (char32_t i = 0; i < 5000; ++i) {
    std::vector<char32_t> reading = {U'か', U'ん', static_cast<char32_t>(U'あ' + i % 80)};
    for (char32_t extra = 0; extra < (i / 80) % 5; ++extra) {
      reading.push_back(static_cast<char32_t>(U'あ' + (i * 7 + extra) % 80));
    }
    if (i % 3 != 0) {
      reading[1] = static_cast<char32_t>(U'あ' + i % 50);
    }
    entries.push_back({tessel::fromScalars(reading),
                       tessel::fromScalars({static_cast<char32_t>(U'一' + i % 2000),
                                            static_cast<char32_t>(U'一' + i % 1500)})});
  }
  return tessel::UserLexicon(entries);
}

void BM_UserLexiconCandidates(benchmark::State& state) {
  const auto lexicon = bookOf5000();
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
