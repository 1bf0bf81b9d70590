// The word sources that the composition asks each time the conversion engine answers for a
// reading (target: each well under 50 µs, so that all of them together stay below a frame).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unicode/timezone.h>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/words/AlnumWords.h"
#include "TesselCore/words/BracketPairs.h"
#include "TesselCore/words/DateWords.h"
#include "TesselCore/words/EmojiWords.h"
#include "TesselCore/words/Kaomoji.h"
#include "TesselCore/words/PhraseMemory.h"
#include "TesselCore/words/PhraseTable.h"
#include "TesselCore/words/QuoteWords.h"
#include "TesselCore/words/ReportedWords.h"
#include "TesselCore/words/SuggestionArranger.h"
#include "TesselCore/words/SymbolWords.h"

namespace {

// A full memory: 1,000 learned words, every one committed twice, a tenth of them under おは.
tessel::PhraseMemory fullMemory() {
  tessel::PhraseMemory memory;
  for (int i = 0; i < 1000; ++i) {
    const std::string reading = (i % 10 == 0 ? "おは" : "よみ") +
                                tessel::fromScalar(static_cast<char32_t>(U'あ' + i % 80)) +
                                tessel::fromScalar(static_cast<char32_t>(U'あ' + i / 80));
    const std::string text = "語" + tessel::fromScalar(static_cast<char32_t>(U'\u4E00' + i));
    memory.rememberWord(reading, text, tessel::Moment{static_cast<double>(i)});
    memory.rememberWord(reading, text, tessel::Moment{static_cast<double>(i + 1)});
  }
  return memory;
}

void BM_PhraseMemoryCandidates(benchmark::State& state) {
  const auto memory = fullMemory();
  for (auto _ : state) {
    benchmark::DoNotOptimize(memory.candidates("おは"));
  }
}
BENCHMARK(BM_PhraseMemoryCandidates)->Unit(benchmark::kMicrosecond);

void BM_PhraseTableCandidates(benchmark::State& state) {
  for (auto _ : state) {
    // Walks the whole table: no row starts with this reading.
    benchmark::DoNotOptimize(tessel::PhraseTable::candidates("しょうちした"));
  }
}
BENCHMARK(BM_PhraseTableCandidates)->Unit(benchmark::kMicrosecond);

void BM_EmojiWordsPick(benchmark::State& state) {
  // What a host's lookup might find for あめ: a dozen emoji, the first three faces.
  const std::vector<std::string> found = {
      "\U0001F600", "\U0001F601", "\U0001F602", "\u2614\uFE0F", "\U0001F327\uFE0F", "\U0001F302",
      "\U0001F36C", "\U0001F36D", "\U0001F4A7", "\U0001F4A6",   "\U0001F30A",       "\u2602\uFE0F"};
  const std::vector<std::string> chosen = {"\U0001F36C", "\u2614"};
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::EmojiWords::pick("あめ", found, chosen));
  }
}
BENCHMARK(BM_EmojiWordsPick)->Unit(benchmark::kMicrosecond);

void BM_SuggestionArrange(benchmark::State& state) {
  // An engine list of 30 candidates, two phrases and three emoji.
  std::vector<tessel::ConversionCandidate> candidates;
  for (int i = 0; i < 30; ++i) {
    candidates.emplace_back("候補" + tessel::fromScalar(static_cast<char32_t>(U'\u4E00' + i)), 4,
                            i);
  }
  candidates[3].isClause = true;
  const std::vector<tessel::ConversionCandidate> phrases = {{"お疲れ様です", 4, -1},
                                                            {"お疲れ様でした", 4, -1}};
  const std::vector<tessel::ConversionCandidate> emoji = {
      {"\U0001F600", 4, -1}, {"\U0001F601", 4, -1}, {"\U0001F602", 4, -1}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::SuggestionArranger::arrange(candidates, phrases, emoji));
  }
}
BENCHMARK(BM_SuggestionArrange)->Unit(benchmark::kMicrosecond);

void BM_AlnumWordsLetters(benchmark::State& state) {
  // Every keystroke of an alphanumeric composition: 20 known words, 8 of them completions.
  std::vector<std::string> completions;
  for (int i = 0; i < 20; ++i) {
    completions.push_back((i % 5 < 2 ? "appl" : "word") +
                          std::string(static_cast<std::size_t>(i % 7 + 1), 'e'));
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tessel::AlnumWords::candidates("App", completions, tessel::AlnumWords::defaultCounters()));
  }
}
BENCHMARK(BM_AlnumWordsLetters)->Unit(benchmark::kMicrosecond);

void BM_AlnumWordsNumber(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tessel::AlnumWords::candidates("1234", {}, tessel::AlnumWords::defaultCounters()));
  }
}
BENCHMARK(BM_AlnumWordsNumber)->Unit(benchmark::kMicrosecond);

std::unique_ptr<icu::Calendar> tokyoCalendar() {
  UErrorCode status = U_ZERO_ERROR;
  return std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(
      icu::TimeZone::createTimeZone("Asia/Tokyo"), icu::Locale("ja_JP"), status));
}

void BM_DateWordsDay(benchmark::State& state) {
  const auto calendar = tokyoCalendar();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tessel::DateWords::candidates("あさって", tessel::Moment{763659000}, *calendar));
  }
}
BENCHMARK(BM_DateWordsDay)->Unit(benchmark::kMicrosecond);

void BM_DateWordsOtherReading(benchmark::State& state) {
  const auto calendar = tokyoCalendar();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tessel::DateWords::candidates("あさがお", tessel::Moment{763659000}, *calendar));
  }
}
BENCHMARK(BM_DateWordsOtherReading)->Unit(benchmark::kMicrosecond);

// The symbol sources the composition gathers for one reading: brackets, quotes, kaomoji, and
// whether the reading is a symbol with variants.
void gatherSymbols(benchmark::State& state, std::string_view reading) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::SymbolWords::composes(reading));
    benchmark::DoNotOptimize(tessel::BracketPairs::candidates(reading));
    benchmark::DoNotOptimize(tessel::QuoteWords::candidates(reading));
    benchmark::DoNotOptimize(tessel::Kaomoji::candidates(reading));
  }
}
BENCHMARK_CAPTURE(gatherSymbols, miss, std::string_view("きょうは"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(gatherSymbols, kaomoji, std::string_view("かお"))->Unit(benchmark::kMicrosecond);

// The engine's list for きのう: 30 candidates, the reported 昨日 among them.
std::vector<tessel::ConversionCandidate> engineListForKinou() {
  std::vector<tessel::ConversionCandidate> candidates;
  for (int i = 0; i < 30; ++i) {
    candidates.emplace_back(i == 7
                                ? std::string("昨日")
                                : "候補" + tessel::fromScalar(static_cast<char32_t>(U'\u4E00' + i)),
                            3, i);
  }
  return candidates;
}

void placeReported(benchmark::State& state, std::string_view reading) {
  const auto candidates = engineListForKinou();
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::ReportedWords::place(candidates, reading));
  }
}
BENCHMARK_CAPTURE(placeReported, reported, std::string_view("きのう"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(placeReported, none, std::string_view("きの"))->Unit(benchmark::kMicrosecond);

} // namespace
