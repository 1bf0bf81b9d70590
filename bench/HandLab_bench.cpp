// The hand lab's split search over a full session log: 60 recordings (the most the log keeps),
// right and left hands mixed, each one second of motion at 100 samples a second with 20
// touches, searched up to the guessing time as the lab does. Every feature is tried at every
// threshold between neighbouring values, and again with each recording left out. Target: 20 ms.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "TesselCore/geometry/HandFeature.h"

namespace {

using namespace tessel::HandLab;

constexpr int samplesPerSecond = 100;

// A recording with the motion of a one-handed hold: the holding hand tilts the phone a little
// towards its side and twists it a little, with sensor noise and the wobble of each touch. The
// two hands overlap, as real recordings do, so no threshold separates them all.
Session recording(std::mt19937& random, Hand hand, double at) {
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  const double side = hand == Hand::right ? 1.0 : -1.0;
  // How firmly this recording leans to its side; some lean the wrong way.
  const double lean = 0.012 * side + 0.015 * noise(random);
  const double twist = 0.05 * side + 0.08 * noise(random);
  const double upright = 0.65 + 0.1 * noise(random);
  const double spin = 0.01 * side + 0.03 * noise(random);

  Session session{.at = at, .hand = hand, .width = 393, .height = 852, .motion = "sitting"};
  const auto count = static_cast<int>(window * samplesPerSecond);
  for (int index = 0; index <= count; ++index) {
    const double t = static_cast<double>(index) / samplesPerSecond;
    session.samples.push_back(Sample{.t = t,
                                     .gx = lean + 0.004 * noise(random),
                                     .gy = -upright + 0.01 * noise(random),
                                     .gz = -0.75 + 0.02 * noise(random),
                                     .roll = twist + 0.01 * noise(random),
                                     .pitch = 0.85 + 0.05 * noise(random),
                                     .rx = 0.05 * noise(random),
                                     .ry = 0.05 * noise(random),
                                     .rz = spin + 0.1 * noise(random)});
  }
  for (std::size_t index = 0; index < touchLimit; ++index) {
    session.touches.push_back(Touch{.t = static_cast<double>(index) * window / touchLimit,
                                    .x = 196 + 150 * noise(random),
                                    .y = 700 + 100 * noise(random),
                                    .dx = 2 * noise(random),
                                    .dy = 2 * noise(random),
                                    .radius = 20 + 5 * noise(random)});
  }
  return session;
}

std::vector<Session> fullLog() {
  std::mt19937 random(2024);
  std::bernoulli_distribution rightHanded(0.6);
  std::vector<Session> sessions;
  for (std::size_t index = 0; index < logLimit; ++index) {
    sessions.push_back(recording(random, rightHanded(random) ? Hand::right : Hand::left,
                                 800'000'000.0 + 60.0 * static_cast<double>(index)));
  }
  return sessions;
}

void BM_SplitsOfFullLog(benchmark::State& state) {
  const std::vector<Session> sessions = fullLog();
  for (auto _ : state) {
    benchmark::DoNotOptimize(splits(sessions, decideAt));
  }
}
BENCHMARK(BM_SplitsOfFullLog)->Unit(benchmark::kMillisecond);

} // namespace
