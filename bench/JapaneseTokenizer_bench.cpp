// The Japanese tokenizer, called per keystroke by the word book's readings: tokens of a
// 1,000-character text (target: at most 1 ms) and of a short typed reading. Texts of 1,000 to
// 100,000 characters show whether the time per character stays flat (target: within 2x from
// the shortest to the longest) for ordinary text and for hostile runs of one character class.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/tokenizer/JapaneseTokenizer.h"

namespace {

// The first `characters` characters of the pattern repeated.
std::string repeated(std::string_view pattern, std::size_t characters) {
  const std::size_t patternCharacters = tessel::graphemeCount(pattern);
  std::string text;
  for (std::size_t count = 0; count + patternCharacters <= characters; count += patternCharacters) {
    text += pattern;
  }
  text += tessel::firstGraphemes(pattern, characters % patternCharacters);
  return text;
}

// Kanji, kana, katakana loanwords, Latin letters, digits and punctuation.
constexpr std::string_view ordinaryJapanese =
    "昨日は函館山に登って、iPhone 15で夜景を撮りました。"
    "スラックで送ったら、みんなとてもきれいだと言ってくれた。";

std::string text1000() {
  return repeated(ordinaryJapanese, 1000);
}

void tokenizeText(benchmark::State& state, const std::string& text) {
  std::size_t tokens = 0;
  for (auto _ : state) {
    tokens = tessel::JapaneseTokenizer::tokenize(text)->size();
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  // Shown as characters per second; its inverse is the time per character.
  state.SetItemsProcessed(state.iterations() * state.range(0));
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

void BM_TokenizeOrdinary(benchmark::State& state) {
  tokenizeText(state, repeated(ordinaryJapanese, static_cast<std::size_t>(state.range(0))));
}

void BM_TokenizeRunOfA(benchmark::State& state) {
  tokenizeText(state, repeated("a", static_cast<std::size_t>(state.range(0))));
}

// Runs of 49 letters, each followed by a space.
void BM_TokenizeSpacedRunsOfA(benchmark::State& state) {
  tokenizeText(state,
               repeated(std::string(49, 'a') + " ", static_cast<std::size_t>(state.range(0))));
}

void BM_TokenizeRunOfNul(benchmark::State& state) {
  tokenizeText(state,
               repeated(std::string_view("\0", 1), static_cast<std::size_t>(state.range(0))));
}

void BM_TokenizeRunOfKatakana(benchmark::State& state) {
  tokenizeText(state, repeated("ア", static_cast<std::size_t>(state.range(0))));
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_TokenizeOrdinary)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfA)->Apply(sizes);
BENCHMARK(BM_TokenizeSpacedRunsOfA)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfNul)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfKatakana)->Apply(sizes);

} // namespace
