// typingOps on a 2,000-character text: an edit in the middle and an edit at the end.

#include <benchmark/benchmark.h>
#include <string>

#include "TesselCore/relay/TypingOp.h"

namespace {

// 2,000 characters of mixed kana, kanji, Latin and line breaks.
std::string makeText() {
  const std::string pattern = "今日はいい天気ですね。Hello, world!\n"; // 25 characters
  std::string text;
  for (int index = 0; index < 80; ++index) {
    text += pattern;
  }
  return text;
}

void BM_TypingOpsMiddleEdit(benchmark::State& state) {
  const std::string oldText = makeText();
  std::string newText = oldText;
  newText.insert(newText.find("Hello", oldText.size() / 2), "とても");
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::MacRelay::typingOps(oldText, 1000, newText, 1003));
  }
}
BENCHMARK(BM_TypingOpsMiddleEdit);

void BM_TypingOpsAppend(benchmark::State& state) {
  const std::string oldText = makeText();
  const std::string newText = oldText + "。";
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::MacRelay::typingOps(oldText, 2000, newText, 2001));
  }
}
BENCHMARK(BM_TypingOpsAppend);

} // namespace
