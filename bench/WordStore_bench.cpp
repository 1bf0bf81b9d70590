// WordStore::update on a 5,000-word book: load the file, add one word (the oldest drops out),
// save it atomically with fsync (target: at most 100 ms per call).

#include <benchmark/benchmark.h>

#include <string>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/testing/TemporaryDirectory.h"
#include "TesselCore/words/book/WordStore.h"

namespace {

// Readings of 3 to 6 kana and texts of two kanji, as registered or imported words are.
tessel::WordBook bookOf5000() {
  tessel::WordBook book;
  for (char32_t i = 0; i < tessel::WordBook::maxWords; ++i) {
    std::vector<char32_t> reading = {static_cast<char32_t>(U'あ' + i % 80),
                                     static_cast<char32_t>(U'あ' + (i / 80) % 80), U'か'};
    for (char32_t extra = 0; extra < i % 4; ++extra) {
      reading.push_back(static_cast<char32_t>(U'あ' + (i * 7 + extra) % 80));
    }
    book.words.push_back({tessel::fromScalars({static_cast<char32_t>(U'一' + i % 2000),
                                               static_cast<char32_t>(U'一' + i / 2)}),
                          tessel::fromScalars(reading), tessel::Moment{1.0 * i}, std::nullopt});
  }
  return book;
}

void BM_WordStoreUpdateAddsOneWord(benchmark::State& state) {
  const tessel::test::TemporaryDirectory directory("wordstore-bench");
  const auto file = directory.path() / "Library" / "dictionary.json";
  if (!tessel::WordStore::save(bookOf5000(), file)) {
    state.SkipWithError("cannot write the book");
    return;
  }
  std::size_t counter = 0;
  for (auto _ : state) {
    const auto text = "新語" + std::to_string(counter++);
    const auto result = tessel::WordStore::update(
        file, [&](tessel::WordBook& book) { book.add(text, "しんご", tessel::Moment{0}); });
    benchmark::DoNotOptimize(result.outcome);
  }
}
BENCHMARK(BM_WordStoreUpdateAddsOneWord)->Unit(benchmark::kMillisecond);

} // namespace
