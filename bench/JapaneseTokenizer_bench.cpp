// The Japanese tokenizer, called per keystroke by the word book's readings: tokens of a
// 1,000-character text (target: at most 1 ms) and of a short typed reading. Texts of 10 KB to
// 2 MB show whether the time per character stays flat (target: within 2x from the shortest to
// the longest) for ordinary text, for hostile runs of one character class and for groups that
// chain several classes.

#include <benchmark/benchmark.h>

#include <cstdint>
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

// The pattern repeated to about state.range(0) bytes.
void tokenizeText(benchmark::State& state, std::string_view pattern) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::string text =
      repeated(pattern, bytes * tessel::graphemeCount(pattern) / pattern.size());
  std::size_t tokens = 0;
  for (auto _ : state) {
    tokens = tessel::JapaneseTokenizer::tokenize(text)->size();
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  // Shown as characters per second; its inverse is the time per character.
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(tessel::graphemeCount(text)));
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
  tokenizeText(state, ordinaryJapanese);
}

void BM_TokenizeRunOfA(benchmark::State& state) {
  tokenizeText(state, "a");
}

// Runs of 49 letters, each followed by a space.
void BM_TokenizeSpacedRunsOfA(benchmark::State& state) {
  tokenizeText(state, std::string(49, 'a') + " ");
}

void BM_TokenizeRunOfNul(benchmark::State& state) {
  tokenizeText(state, std::string_view("\0", 1));
}

void BM_TokenizeRunOfKatakana(benchmark::State& state) {
  tokenizeText(state, "ア");
}

void BM_TokenizeRunOfHiragana(benchmark::State& state) {
  tokenizeText(state, "あ");
}

// Groups of several classes that MeCab chains a character at a time: 一 and 〇 share
// KANJINUMERIC, 〇 and ！ SYMBOL; kanji numerals run on into kanji.
void BM_TokenizeChainOfNumeralsAndSymbols(benchmark::State& state) {
  tokenizeText(state, "一〇！〇");
}

void BM_TokenizeChainOfNumeralsAndKanji(benchmark::State& state) {
  tokenizeText(state, "一京");
}

// Letters, digits and symbols in turn share no class: each character is a group of its own.
void BM_TokenizeAlternatingClasses(benchmark::State& state) {
  tokenizeText(state, "a1!");
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(2'000'000)->Unit(
      benchmark::kMillisecond);
}
BENCHMARK(BM_TokenizeOrdinary)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfA)->Apply(sizes);
BENCHMARK(BM_TokenizeSpacedRunsOfA)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfNul)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfKatakana)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfHiragana)->Apply(sizes);
BENCHMARK(BM_TokenizeChainOfNumeralsAndSymbols)->Apply(sizes);
BENCHMARK(BM_TokenizeChainOfNumeralsAndKanji)->Apply(sizes);
BENCHMARK(BM_TokenizeAlternatingClasses)->Apply(sizes);

} // namespace
