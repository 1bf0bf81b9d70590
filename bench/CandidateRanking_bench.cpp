// The candidate order over two lists of 30 candidates (target: under 20 µs) and the ranker over
// four lists of 30 candidates of 3 tokens each (target: under 50 µs), for a 4-character reading.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "TesselCore/input/CandidateOrder.h"
#include "TesselCore/input/Ranker.h"

namespace {

using namespace tessel;

constexpr const char* reading = "きょうは";
constexpr int listLength = 30;

// Distinct candidates mixing kanji, kana and katakana, split into three tokens; every fifth a
// prediction covering one character more than the reading.
std::vector<Ranker::Input> candidates(int seed) {
  static const char* const heads[] = {"今日", "京", "経", "強", "教", "キョウ", "きょう", "共"};
  static const char* const tails[] = {"は", "ハ", "派", "葉", "刃", "波"};
  std::vector<Ranker::Input> inputs;
  for (int index = 0; index < listLength; ++index) {
    const int mix = index * 7 + seed;
    const std::string head = heads[mix % 8];
    const std::string tail = tails[(mix / 8) % 6];
    const std::string extra = index % 3 == 0 ? "々" : "";
    const bool prediction = index % 5 == 4;
    inputs.push_back({head + extra + tail,
                      4,
                      {{head, 2, 10, 10, -3.0f - static_cast<float>(index % 4)},
                       {extra.empty() ? "う" : extra, 1, 1290 + index % 3, 10, -14.0f},
                       {tail, prediction ? 2 : 1, 21, 10, -1.0f}},
                      -static_cast<float>(index)});
  }
  return inputs;
}

std::vector<NeuralPick::Item> itemsOf(const std::vector<Ranker::Input>& inputs) {
  std::vector<NeuralPick::Item> items;
  for (const Ranker::Input& input : inputs) {
    items.push_back({input.text, input.readingCount, input.tokens});
  }
  return items;
}

void BM_CandidateOrderArrange(benchmark::State& state) {
  const auto neural = itemsOf(candidates(1));
  const auto normal = itemsOf(candidates(0));
  const auto kana = CandidateOrder::kanaForms(reading);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CandidateOrder::arrange(neural, normal, reading, kana));
  }
}
BENCHMARK(BM_CandidateOrderArrange)->Unit(benchmark::kMicrosecond);

void BM_RankerArrange(benchmark::State& state) {
  const auto normal = candidates(0);
  const auto neural = candidates(1);
  const auto context = candidates(2);
  const auto fixed = candidates(3);
  const auto kana = CandidateOrder::kanaForms(reading);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Ranker::arrange(normal, neural, context, fixed, reading, kana, false,
                                             RankWeights::tuned()));
  }
}
BENCHMARK(BM_RankerArrange)->Unit(benchmark::kMicrosecond);

} // namespace
