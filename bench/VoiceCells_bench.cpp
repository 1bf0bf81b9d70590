// One frame of the voice cells animation: the looks of all 131 dots and of 64 particles
// (target: at most 100 µs a frame).

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "TesselCore/voice/VoiceCellsMath.h"

namespace {

namespace Cells = tessel::VoiceCellsMath;

// The values come from the index alone, so each run times the same 64 particles. 37 shares no
// factor with 300, so the first values are all different: index 9 gives 333 % 300 = 33.
std::vector<Cells::Particle> particles(const Cells::Grid& grid) {
  std::vector<Cells::Particle> flying;
  for (int index = 0; index < 64; ++index) {
    flying.emplace_back((index * 37) % 300, 120 + index % 5, 0.1 * index, (index % 10) / 10.0);
  }
  return Cells::assign(flying, grid, 300);
}

// Listening, with particles flying in.
void BM_VoiceCellsFrameIn(benchmark::State& state) {
  const Cells::Grid grid(150, 40);
  const auto dots = grid.dots();
  const auto flying = particles(grid);
  double t = 0;
  for (auto _ : state) {
    // Each iteration is the next frame at 60 a second. prog wraps at 1.6, so it starts over about
    // every 96 frames, while t keeps growing.
    t += 1.0 / 60;
    const double prog = std::fmod(t, 1.6);
    for (const auto cell : dots) {
      // DoNotOptimize keeps the unused results alive; without it the compiler could drop the calls
      // and the loop would time nothing.
      benchmark::DoNotOptimize(Cells::dotLook(cell.c, cell.r, grid, t, 0.7, 1));
      benchmark::DoNotOptimize(Cells::reached(cell.c, cell.r, grid, t, 0.7, 1));
    }
    for (std::size_t index = 0; index < flying.size(); ++index) {
      benchmark::DoNotOptimize(
          Cells::particle(flying[index], index % 2 == 0 ? 1 : -1, prog, t, grid));
    }
  }
}
BENCHMARK(BM_VoiceCellsFrameIn)->Unit(benchmark::kMicrosecond);

// Waiting, with particles flying back into the trio shape.
void BM_VoiceCellsFrameBack(benchmark::State& state) {
  const Cells::Grid grid(150, 40);
  const auto dots = grid.dots();
  const auto flying = particles(grid);
  double t = 0;
  for (auto _ : state) {
    t += 1.0 / 60;
    // k stays in [0, 1) and starts over about every 60 frames.
    const double k = std::fmod(t, 1.0);
    for (const auto cell : dots) {
      // t fills both time arguments, so they grow together and do not wrap as k does.
      benchmark::DoNotOptimize(Cells::waitLook(cell.c, cell.r, grid, t, t));
    }
    for (std::size_t index = 0; index < flying.size(); ++index) {
      benchmark::DoNotOptimize(
          Cells::returning(flying[index], index % 2 == 0 ? 1 : -1, k, grid, 0.5));
    }
  }
}
BENCHMARK(BM_VoiceCellsFrameBack)->Unit(benchmark::kMicrosecond);

} // namespace
