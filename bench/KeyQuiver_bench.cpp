// KeyQuiver::step with 40 keys at 60 frames a second (target: at most 20 µs a step).

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "TesselCore/voice/KeyQuiver.h"

namespace {

using tessel::KeyQuiver;

std::vector<tessel::Point> keyCenters() {
  std::vector<tessel::Point> centers;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 10; ++column) {
      centers.push_back({20.0 + 40 * column, 20.0 + 60 * row});
    }
  }
  return centers;
}

// Steps through a voice that rises, falls and pauses, so that every kind of event fires.
void BM_KeyQuiverStep(benchmark::State& state) {
  const auto variant = static_cast<KeyQuiver::Variant>(state.range(0));
  KeyQuiver quiver(variant, keyCenters(), {{0, 0}, {400, 260}}, {200, 130}, 42);
  int frame = 0;
  for (auto _ : state) {
    const double level = frame % 40 < 25 ? 0.5 + 0.5 * std::sin(frame * 0.7) : 0;
    benchmark::DoNotOptimize(quiver.step(1.0 / 60, level, false));
    ++frame;
  }
  state.SetLabel(std::string(tessel::name(variant)));
}
BENCHMARK(BM_KeyQuiverStep)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
