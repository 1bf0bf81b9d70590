// One keystroke of the composition: the reading grows by a kana and the engine's inline answer
// of 30 candidates is merged with a 1,000-entry lexicon, 3,000 learned readings and 20,000
// usages, and ranked by context. Each keystroke is timed; the 99th percentile is reported as a
// counter. The same keystroke as a romaji key through the input engine and the romaji composer.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "TesselCore/composition/CompositionManager.h"
#include "TesselCore/composition/InputEngine.h"
#include "TesselCore/composition/RomajiComposer.h"
#include "TesselCore/testing/KeyboardSamples.h"

namespace {

using namespace tessel;

constexpr int engineCandidates = 30;
constexpr int lexiconEntries = 1000;
constexpr int learnedReadings = 3000;
constexpr int usages = 20000;
constexpr int readingLength = 8;

using testing::kanaReadingOf;
using Sink = test::FakeField;

const std::vector<std::string>& kana = testing::sampleKana();

// The reading after the keystroke of that step: it restarts every readingLength keys.
std::string typedReading(int step) {
  std::string reading;
  for (int key = step - step % readingLength; key <= step; ++key) {
    reading += kana[static_cast<std::size_t>(key % 20)];
  }
  return reading;
}

// A manager over the fake engine, with the lexicon, learned readings and usages above.
std::shared_ptr<CompositionManager> loadedManager(const std::shared_ptr<Sink>& sink) {
  auto manager = CompositionManager::create(sink, testing::sampleEngine(engineCandidates),
                                            [] { return Moment{800'000'000}; });
  std::vector<UserLexicon::Entry> entries;
  for (int index = 0; index < lexiconEntries; ++index) {
    entries.push_back({kanaReadingOf(index, 3), "語" + std::to_string(index)});
  }
  manager->sources.lexicon = UserLexicon(entries);
  testing::learnReadings(manager->sources.learned, learnedReadings);
  // Each reading typed below knows 12 usages learnt in the field's context, 11 of them engine
  // candidates, so every answer is ranked in full: a learnt word added, the best fit moved to
  // the front, completions looked up. 4-kana readings, 12 usages each, fill the features up to
  // the cap.
  UsageFeatures usage;
  double at = 0;
  // The keystrokes repeat their readings every lcm(8, 20) = 40 steps.
  for (int step = 0; step < std::lcm(readingLength, static_cast<int>(kana.size())); ++step) {
    for (int text = 0; text < static_cast<int>(UsageFeatures::maxPerReading); ++text) {
      const std::string word = (text < 11 ? "候補" : "用") + std::to_string(text);
      usage.absorb(TypingEvent(typedReading(step), word, "今日は", "", Moment{++at},
                               TypingEvent::Source::typed, {}));
    }
  }
  for (int index = 0; usage.usageCount() < usages; ++index) {
    usage.absorb(TypingEvent(kanaReadingOf(index / 12, 4), "用" + std::to_string(index % 12),
                             "今日は", "", Moment{++at}, TypingEvent::Source::typed, {}));
  }
  manager->usage = std::move(usage);
  manager->contextRanking = true;
  return manager;
}

void reportP99(benchmark::State& state, std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["p99_us"] =
        micros[std::min(micros.size() - 1, static_cast<std::size_t>(micros.size() * 0.99))];
  }
}

void BM_Keystroke(benchmark::State& state) {
  auto sink = testing::quietField();
  auto manager = loadedManager(sink);
  state.SetLabel(std::to_string(manager->usage->usageCount()) + " usages, " +
                 std::to_string(manager->sources.learned.entries().size()) + " learned readings");
  std::vector<double> micros;
  int step = 0;
  for (auto _ : state) {
    if (step % readingLength == 0) {
      manager->abandon();
    }
    const std::string& key = kana[static_cast<std::size_t>(step % 20)];
    const auto start = std::chrono::steady_clock::now();
    manager->insert(key);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    benchmark::DoNotOptimize(manager->candidates().data());
    ++step;
  }
  reportP99(state, std::move(micros));
}
BENCHMARK(BM_Keystroke);

// Letters of a sentence, typed over and over; the reading restarts every `romajiRun` letters
// (about eight kana).
constexpr std::string_view romajiLetters = "kyouhaiitenkidesunesanponiikimasenka";
constexpr int romajiRun = 16;

void BM_RomajiKey(benchmark::State& state) {
  auto sink = testing::quietField();
  auto manager = loadedManager(sink);
  InputEngine engine(sink, manager);
  engine.romaji = std::make_shared<RomajiComposer>(manager);
  std::vector<double> micros;
  int step = 0;
  double now = 0;
  for (auto _ : state) {
    if (step % romajiRun == 0) {
      manager->abandon();
    }
    const KeyEvent key{KeyEvent::Romaji{
        std::string(1, romajiLetters[static_cast<std::size_t>(step) % romajiLetters.size()])}};
    now += 0.2;
    const auto start = std::chrono::steady_clock::now();
    engine.handle(key, now);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    benchmark::DoNotOptimize(manager->candidates().data());
    ++step;
  }
  reportP99(state, std::move(micros));
}
BENCHMARK(BM_RomajiKey);

} // namespace
