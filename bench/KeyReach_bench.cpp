// Touch to key with next-key reach: KeyReach::slot for touches spread over the whole panel and a
// little beyond, with the estimates the keyboard passes: one from first-kana counts over every
// kana of the key table (the largest estimate there is) and one from a few candidate readings;
// and the worst case, touches that all weigh their key's neighbours.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/geometry/KeyLayout.h"
#include "TesselCore/input/KeyReach.h"
#include "TesselCore/input/NextKana.h"

namespace {

using tessel::KeyMetrics;
using tessel::NextKanaEstimate;
using tessel::Point;

std::vector<Point> touches(const KeyMetrics& metrics) {
  const tessel::Size panel = tessel::KeyLayout::panelSize(metrics);
  std::vector<Point> result;
  for (double y = -4; y <= panel.height + 4; y += 7.3) {
    for (double x = -4; x <= panel.width + 4; x += 5.1) {
      result.push_back({x, y});
    }
  }
  return result;
}

NextKanaEstimate fromStarts() {
  tessel::StartTable table;
  const std::string kana = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
                           "やゆよらりるれろわをんー";
  int weight = 1;
  for (const auto& character : tessel::graphemes(kana)) {
    for (int i = 0; i < weight; ++i) {
      table.count(character);
    }
    weight = weight % 7 + 1;
  }
  return *tessel::NextKana::estimate(table);
}

NextKanaEstimate fromCandidates() {
  const std::vector<std::string> readings = {"かいしゃ", "かいぎ", "かんじ", "かな",
                                             "かいしゃ", "かぞく", "かった", "かお"};
  return *tessel::NextKana::estimate("か", readings);
}

// Only the touches that weigh the neighbours: on a letter key, outside its middle half.
std::vector<Point> edgeTouches(const KeyMetrics& metrics) {
  const auto frames = tessel::KeyLayout::frames(metrics);
  std::vector<Point> result;
  for (const Point point : touches(metrics)) {
    const auto slot = tessel::KeyLayout::slot(point, metrics);
    const auto* key = slot ? std::get_if<tessel::KeySlot::Center>(&slot->value) : nullptr;
    if (key == nullptr || !tessel::KeyReach::isLetterKey(key->index)) {
      continue;
    }
    const tessel::Rect& frame = frames[slot->ordinal()];
    if (!frame.insetBy(frame.width() / 4, frame.height() / 4).contains(point)) {
      result.push_back(point);
    }
  }
  return result;
}

void runSlot(benchmark::State& state, const std::optional<NextKanaEstimate>& estimate,
             bool edgesOnly = false) {
  const KeyMetrics metrics{52.93, 68.05, 46.5, 6};
  const std::vector<Point> points = edgesOnly ? edgeTouches(metrics) : touches(metrics);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::KeyReach::slot(points[next], metrics, estimate));
    next = next + 1 == points.size() ? 0 : next + 1;
  }
}

void BM_KeyReachSlotStartEstimate(benchmark::State& state) {
  runSlot(state, fromStarts());
}
BENCHMARK(BM_KeyReachSlotStartEstimate);

void BM_KeyReachSlotStartEstimateEdges(benchmark::State& state) {
  runSlot(state, fromStarts(), true);
}
BENCHMARK(BM_KeyReachSlotStartEstimateEdges);

void BM_KeyReachSlotCandidateEstimate(benchmark::State& state) {
  runSlot(state, fromCandidates());
}
BENCHMARK(BM_KeyReachSlotCandidateEstimate);

void BM_KeyReachSlotNoEstimate(benchmark::State& state) {
  runSlot(state, std::nullopt);
}
BENCHMARK(BM_KeyReachSlotNoEstimate);

} // namespace
