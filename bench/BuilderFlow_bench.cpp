// The design builder's look groups, built anew on every call from the catalogue's tables (which
// are built once, before the timing): 14 groups, 70 designs. Target: 0.3 ms a call.

#include <benchmark/benchmark.h>

#include "TesselCore/look/keyboard/BuilderFlow.h"

namespace {

void BM_LookGroups(benchmark::State& state) {
  benchmark::DoNotOptimize(tessel::BuilderFlow::lookGroups());
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::BuilderFlow::lookGroups());
  }
}
BENCHMARK(BM_LookGroups)->Unit(benchmark::kMicrosecond);

} // namespace
