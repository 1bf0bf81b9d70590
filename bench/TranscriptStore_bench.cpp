// TranscriptStore::apply on a store of 10,000 pieces (target: at most 1 ms a result).

#include <benchmark/benchmark.h>

#include "TesselCore/voice/TranscriptStore.h"

namespace {

constexpr int pieceCount = 10000;

tessel::TranscriptStore filledStore() {
  tessel::TranscriptStore store;
  for (int index = 0; index < pieceCount; ++index) {
    store.apply(index, index + 1, index + 1, "きょうは");
  }
  return store;
}

// The usual result: a revision of the provisional tail, which replaces the one before it.
void BM_ApplyProvisionalTail(benchmark::State& state) {
  auto store = filledStore();
  for (auto _ : state) {
    store.apply(pieceCount, pieceCount + 1, pieceCount, "いいてんき");
    benchmark::DoNotOptimize(store.pieces().data());
  }
}
BENCHMARK(BM_ApplyProvisionalTail)->Unit(benchmark::kMicrosecond);

// A final result early on the timeline: replaces a piece and moves every later one.
void BM_ApplyFinalAtTheStart(benchmark::State& state) {
  auto store = filledStore();
  for (auto _ : state) {
    store.apply(0, 1, pieceCount, "今日は");
    benchmark::DoNotOptimize(store.pieces().data());
  }
}
BENCHMARK(BM_ApplyFinalAtTheStart)->Unit(benchmark::kMicrosecond);

} // namespace
