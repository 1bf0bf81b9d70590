// LearnedChoices::record at the 3,000-reading cap, where every new reading prunes the one chosen
// longest ago (target: under 20 µs).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "TesselCore/input/LearnedChoices.h"

namespace {

std::string readingOf(int index) {
  // Kana readings of two to four characters, like real ones.
  static const char* const kana[] = {"か", "き", "く", "け", "こ", "さ", "し", "す", "せ", "そ"};
  std::string reading;
  for (int rest = index + 10; rest > 0; rest /= 10) {
    reading += kana[rest % 10];
  }
  return reading;
}

void BM_RecordAtCap(benchmark::State& state) {
  tessel::LearnedChoices choices;
  int index = 0;
  for (; index < static_cast<int>(tessel::LearnedChoices::maxReadings); ++index) {
    choices.record(readingOf(index), "漢字", tessel::Moment{static_cast<double>(index)});
  }
  for (auto _ : state) {
    choices.record(readingOf(index), "漢字", tessel::Moment{static_cast<double>(index)});
    ++index;
  }
  benchmark::DoNotOptimize(choices.isEmpty());
}
BENCHMARK(BM_RecordAtCap);

} // namespace
