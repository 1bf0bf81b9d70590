// The rule-based clean-up of a dictated transcript (targets: FillerStrip::strip at most 3 ms
// for 1,000 characters and 30 ms for 10,000, and at most 10 times the floor: one ICU replaceAll
// pass of the one-class pattern "[、,]" over the same text; CommaKeep::dropAdded at most 5 ms
// on 2,000; the sentence-level tidy guard and the sentence merge together at most 50 ms on
// 2,000).

#include <benchmark/benchmark.h>
#include <string>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/voice/cleanup/CommaKeep.h"
#include "TesselCore/voice/cleanup/FillerStrip.h"
#include "TesselCore/voice/cleanup/PatternCompiler.h"
#include "TesselCore/voice/cleanup/SentenceGuard.h"

namespace {

// A typical utterance: hesitations, a corrected time, a restarted number, a model name, a
// katakana brand and plain prose; 76 characters.
constexpr std::string_view utterance =
    "えーと、明日の会議なんですけど、3時に、あ、違う、4時に集合でお願いします。"
    "アイフォン15プロで撮った写真をスラックで送ります。20 2026年の予定も。";

// The transcript cut to `characters` characters of repeated utterances.
std::string transcript(std::size_t characters) {
  std::string text;
  while (tessel::graphemeCount(text) < characters) {
    text += utterance;
  }
  return std::string(tessel::firstGraphemes(text, characters));
}

void BM_FillerStrip(benchmark::State& state) {
  const std::string text = transcript(static_cast<std::size_t>(state.range(0)));
  tessel::FillerStrip::strip(text); // compiles the rules outside the timing
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::FillerStrip::strip(text));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillerStrip)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The floor: one pass of ICU's replaceAll with a one-class pattern over the same text, already
// in ICU's form (strip also converts from UTF-8 and back).
void BM_OneRegexPass(benchmark::State& state) {
  const icu::UnicodeString text =
      tessel::toUnicode(transcript(static_cast<std::size_t>(state.range(0))));
  const auto pattern = tessel::compilePattern(u"[、,]").pattern;
  for (auto _ : state) {
    icu::UnicodeString unicode = text;
    tessel::replaceAll(*pattern, unicode, {});
    benchmark::DoNotOptimize(unicode);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OneRegexPass)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Heard without commas; tidied with a comma after every particle は, で, に and を, the
// fillers gone and a few words changed.
void BM_CommaKeep(benchmark::State& state) {
  const std::string heard = transcript(2'000);
  std::string tidied;
  for (const auto character : tessel::graphemes(heard)) {
    if (character == "、") {
      continue;
    }
    tidied += character;
    if (character == "は" || character == "で" || character == "に" || character == "を") {
      tidied += "、";
    }
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::CommaKeep::dropAdded(heard, tidied));
  }
}
BENCHMARK(BM_CommaKeep)->Unit(benchmark::kMillisecond);

// Heard as dictated; tidied by the filler strip, so every sentence has a tidied form to judge.
void BM_SentenceGuard(benchmark::State& state) {
  const std::string heard = transcript(2'000);
  const std::string tidied = tessel::FillerStrip::strip(heard);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::TidyGuard::check2(heard, tidied));
    benchmark::DoNotOptimize(tessel::TidyGuard::mergeBySentence(heard, tidied));
  }
}
BENCHMARK(BM_SentenceGuard)->Unit(benchmark::kMillisecond);

} // namespace
