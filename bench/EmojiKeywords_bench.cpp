// Keyword search over an index of 2,000 emoji with five keywords each, as the emoji board runs
// it on every key typed into its search field (target: under 1 ms), for a kana query that a
// few rows match and an ASCII letter that most rows match.

#include <benchmark/benchmark.h>
#include <string>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/emoji/EmojiKeywords.h"

namespace {

using tessel::EmojiKeywords;

constexpr int rowCount = 2000;

// Rows of made-up emoji and keywords: kana words, katakana words and English words.
std::string keywordSource() {
  const char* kana[] = {"ねこ", "いぬ", "さくら", "はな", "ほし", "そら", "うみ", "やま"};
  const char* katakana[] = {"スマイル", "ハート", "ラーメン", "ケーキ", "ボール"};
  const char* english[] = {"smile", "heart", "cat", "dog", "flower", "star", "food", "ball"};
  std::string source;
  for (int row = 0; row < rowCount; ++row) {
    source += tessel::fromScalar(static_cast<char32_t>(0x1F300 + row));
    source += '\t';
    source += kana[row % 8];
    source += std::to_string(row);
    source += '|';
    source += katakana[row % 5];
    source += '|';
    source += english[row % 8];
    source += '|';
    source += english[(row + 3) % 8];
    source += " face|";
    source += kana[(row + 5) % 8];
    source += '\n';
  }
  return source;
}

void BM_SearchKana(benchmark::State& state) {
  const EmojiKeywords index(keywordSource());
  for (auto _ : state) {
    benchmark::DoNotOptimize(index.search("ねこ1"));
  }
}
BENCHMARK(BM_SearchKana)->Unit(benchmark::kMicrosecond);

void BM_SearchCommonLetter(benchmark::State& state) {
  const EmojiKeywords index(keywordSource());
  for (auto _ : state) {
    benchmark::DoNotOptimize(index.search("A"));
  }
}
BENCHMARK(BM_SearchCommonLetter)->Unit(benchmark::kMicrosecond);

void BM_SearchKatakanaQuery(benchmark::State& state) {
  const EmojiKeywords index(keywordSource());
  for (auto _ : state) {
    benchmark::DoNotOptimize(index.search("ラー"));
  }
}
BENCHMARK(BM_SearchKatakanaQuery)->Unit(benchmark::kMicrosecond);

void BM_BuildIndex(benchmark::State& state) {
  const std::string source = keywordSource();
  for (auto _ : state) {
    benchmark::DoNotOptimize(EmojiKeywords(source).rows().size());
  }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

} // namespace
