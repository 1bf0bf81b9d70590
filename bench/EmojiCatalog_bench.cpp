// The emoji catalogue: its first use, which parses the generated texts and builds the tone and
// spelling maps (target: under 5 ms), and the lookups the board and the keyboard make per key:
// tone variants, base and key of an emoji, and the exclamation-mark test on the text before
// the cursor.

#include <benchmark/benchmark.h>
#include <string>
#include <string_view>

#include "TesselCore/appstate/BangEgg.h"
#include "TesselCore/emoji/EmojiCatalog.h"

namespace {

using namespace tessel;

// The tables are built once per process, so this runs a single iteration: the first use.
void BM_CatalogFirstUse(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(EmojiCatalog::full().size());
    benchmark::DoNotOptimize(EmojiCatalog::toneVariants("👋").size());
    benchmark::DoNotOptimize(EmojiCatalog::base("👋🏽"));
  }
}
BENCHMARK(BM_CatalogFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ToneVariants(benchmark::State& state) {
  EmojiCatalog::full();
  for (auto _ : state) {
    benchmark::DoNotOptimize(EmojiCatalog::toneVariants("🖐\uFE0F").size());
  }
}
BENCHMARK(BM_ToneVariants);

void BM_BaseOfTonedCouple(benchmark::State& state) {
  EmojiCatalog::full();
  const std::string couple = "👩🏽\u200D❤\uFE0F\u200D👩🏽";
  for (auto _ : state) {
    benchmark::DoNotOptimize(EmojiCatalog::base(couple));
  }
}
BENCHMARK(BM_BaseOfTonedCouple);

void BM_Key(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(EmojiCatalog::key("👍🏿"));
  }
}
BENCHMARK(BM_Key);

// A sentence of 40 characters before the cursor, ending with ten marks.
void BM_BangEggTriggered(benchmark::State& state) {
  std::string before = "今日はとても楽しかったです。明日もまた会いましょうね";
  for (int mark = 0; mark < 10; ++mark) {
    before += BangEgg::mark;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(BangEgg::triggered(before));
  }
}
BENCHMARK(BM_BangEggTriggered);

} // namespace
