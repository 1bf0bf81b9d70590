// The word sources that the composition asks each time the conversion engine answers for a
// reading (target: each well under 50 µs, so that all of them together stay below a frame).

#include <benchmark/benchmark.h>

#include <string>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/words/PhraseMemory.h"

namespace {

// A full memory: 1,000 learned words, every one committed twice, a tenth of them under おは.
tessel::PhraseMemory fullMemory() {
  tessel::PhraseMemory memory;
  for (int i = 0; i < 1000; ++i) {
    const std::string reading = (i % 10 == 0 ? "おは" : "よみ") +
                                tessel::fromScalar(static_cast<char32_t>(U'あ' + i % 80)) +
                                tessel::fromScalar(static_cast<char32_t>(U'あ' + i / 80));
    const std::string text = "語" + tessel::fromScalar(static_cast<char32_t>(U'\u4E00' + i));
    memory.rememberWord(reading, text, tessel::Moment{static_cast<double>(i)});
    memory.rememberWord(reading, text, tessel::Moment{static_cast<double>(i + 1)});
  }
  return memory;
}

void BM_PhraseMemoryCandidates(benchmark::State& state) {
  const auto memory = fullMemory();
  for (auto _ : state) {
    benchmark::DoNotOptimize(memory.candidates("おは"));
  }
}
BENCHMARK(BM_PhraseMemoryCandidates)->Unit(benchmark::kMicrosecond);

} // namespace
