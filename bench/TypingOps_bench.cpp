// typingOps on texts of 1,000 to 100,000 characters: an edit in the middle and an edit at the
// end, over mixed text (the ICU path) and over kana and ASCII only (the fast path). The time
// per character should stay flat as the text grows.

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <string_view>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/relay/TypingOp.h"

namespace {

// Mixed kana, kanji, Latin, an emoji with a skin tone and line breaks.
constexpr std::string_view mixedPattern =
    "今日はいい天気ですね。Hello, 👋🏽 world!\n";
// Kana, ASCII and line breaks only: every character is found without ICU.
constexpr std::string_view kanaPattern = "きょうは いい てんき ですね! Hello, world!\n";

std::string repeated(std::string_view pattern, std::int64_t times) {
  std::string text;
  text.reserve(pattern.size() * static_cast<std::size_t>(times));
  for (std::int64_t index = 0; index < times; ++index) {
    text += pattern;
  }
  return text;
}

// Three characters typed in the middle of a text of state.range(0) characters (rounded down to
// whole patterns), the caret moving along with them.
void middleEdit(benchmark::State& state, std::string_view pattern) {
  const auto patternLength = static_cast<std::int64_t>(tessel::graphemeCount(pattern));
  const std::int64_t times = state.range(0) / patternLength;
  const std::string oldText = repeated(pattern, times);
  const std::string newText =
      repeated(pattern, times / 2) + "とても" + repeated(pattern, times - times / 2);
  const std::int64_t caret = times / 2 * patternLength;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::MacRelay::typingOps(oldText, caret, newText, caret + 3));
  }
  state.SetItemsProcessed(state.iterations() * times * patternLength);
}

// One character appended to a text of state.range(0) characters.
void append(benchmark::State& state, std::string_view pattern, std::string_view appended) {
  const auto patternLength = static_cast<std::int64_t>(tessel::graphemeCount(pattern));
  const std::int64_t times = state.range(0) / patternLength;
  const std::string oldText = repeated(pattern, times);
  const std::string newText = oldText + std::string(appended);
  const std::int64_t count = times * patternLength;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::MacRelay::typingOps(oldText, count, newText, count + 1));
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_TypingOpsMiddleEdit(benchmark::State& state) {
  middleEdit(state, mixedPattern);
}
void BM_TypingOpsAppend(benchmark::State& state) {
  append(state, mixedPattern, "。");
}
void BM_TypingOpsMiddleEditKana(benchmark::State& state) {
  middleEdit(state, kanaPattern);
}
void BM_TypingOpsAppendKana(benchmark::State& state) {
  append(state, kanaPattern, "ね");
}

BENCHMARK(BM_TypingOpsMiddleEdit)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_TypingOpsAppend)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_TypingOpsMiddleEditKana)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_TypingOpsAppendKana)->Arg(1'000)->Arg(10'000)->Arg(100'000);

} // namespace
