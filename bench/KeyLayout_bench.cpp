// Touch to key: KeyLayout::slot for touches spread over the whole panel and a little beyond,
// the work the keyboard does for every touch before the key tables.

#include <benchmark/benchmark.h>

#include <vector>

#include "TesselCore/geometry/KeyLayout.h"

namespace {

using tessel::KeyMetrics;
using tessel::Point;

void BM_KeyLayoutSlot(benchmark::State& state) {
  const KeyMetrics metrics{52.93, 68.05, 46.5, 6};
  const tessel::Size panel = tessel::KeyLayout::panelSize(metrics);
  std::vector<Point> touches;
  for (double y = -4; y <= panel.height + 4; y += 7.3) {
    for (double x = -4; x <= panel.width + 4; x += 5.1) {
      touches.push_back({x, y});
    }
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::KeyLayout::slot(touches[next], metrics));
    next = next + 1 == touches.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_KeyLayoutSlot);

} // namespace
