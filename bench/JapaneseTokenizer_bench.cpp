// The Japanese tokenizer, called per keystroke by the word book's readings: tokens of a
// 1,000-character text (target: at most 1 ms) and of a short typed reading.

#include <benchmark/benchmark.h>

#include <string>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/voice/names/JapaneseTokenizer.h"

namespace {

// Kanji, kana, katakana loanwords, Latin letters, digits and punctuation, cut to 1,000
// characters.
std::string text1000() {
  const std::string sentence = "昨日は函館山に登って、iPhone 15で夜景を撮りました。"
                               "スラックで送ったら、みんなとてもきれいだと言ってくれた。";
  std::string text;
  while (tessel::graphemeCount(text) < 1000) {
    text += sentence;
  }
  return std::string(tessel::firstGraphemes(text, 1000));
}

void BM_TokenizeText1000(benchmark::State& state) {
  const std::string text = text1000();
  std::size_t tokens = 0;
  for (auto _ : state) {
    tokens = tessel::JapaneseTokenizer::tokenize(text)->size();
  }
  state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_TokenizeText1000)->Unit(benchmark::kMicrosecond);

void BM_TokenizeWord(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::JapaneseTokenizer::tokenize("山梨県"));
  }
}
BENCHMARK(BM_TokenizeWord);

} // namespace
