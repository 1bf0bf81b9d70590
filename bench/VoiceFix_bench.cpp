// Vetting and applying a mishearing-fix answer of four edits (target: at most 5 ms), the
// readings through the tokenizer included.

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "TesselCore/voice/cleanup/VoiceFixApply.h"

namespace {

constexpr std::string_view heard = "明日の公園は10時から始まるので、雨が振る前に創始ボタンを押して"
                                   "資料を持って言ってください";

void BM_VoiceFixApply(benchmark::State& state) {
  const std::vector<tessel::VoiceFix::Edit> edits{{"公園", "講演", "same"},
                                                  {"振る", "降る", "same"},
                                                  {"創始", "送信", "near"},
                                                  {"持って言って", "持って行って", "same"}};
  const tessel::VoiceFix::Policy policy{tessel::VoiceFix::NearRule{}};
  tessel::VoiceFix::apply(heard, edits, {}, policy, {}); // starts the tokenizer outside the timing
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::VoiceFix::apply(heard, edits, {}, policy, {}));
  }
}
BENCHMARK(BM_VoiceFixApply)->Unit(benchmark::kMillisecond);

} // namespace
