// The dictionary import of a 1 MB code-page-932 file of 5,000 rows against a 5,000-word book:
// decode and parse with a reading column (target: at most 150 ms), and without one, each
// reading computed by the tokenizer (target: at most 1 s). One-line files of 1 MB of one
// character, whose columns are guessed (one column: words without readings), must import in at
// most twice the time of the ordinary file. A book of 5,000 words alone shows what judging
// against it costs when nothing else does.

#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/words/import/WordImport.h"

namespace {

constexpr std::size_t rowCount = 5000;
constexpr std::size_t rowBytes = 200; // 5,000 rows of about 200 bytes make 1 MB

// Common kanji, all in code page 932.
constexpr std::u32string_view commonKanji =
    U"日本語辞書登録単語東京大阪京都北海道新宿渋谷山田中佐藤鈴木高橋伊渡辺村小林加吉本松"
    U"井上森池川前後岡長谷近石坂遠青西福太三浦原野竹内金子和崎宮安口丸今河杉増平塚千葉久保";

std::string kanji(std::size_t seed, std::size_t count) {
  std::vector<char32_t> scalars;
  for (std::size_t index = 0; index < count; ++index) {
    scalars.push_back(commonKanji[(seed * 31 + index * 7) % commonKanji.size()]);
  }
  return tessel::fromScalars(scalars);
}

std::string kana(std::size_t seed) {
  return tessel::fromScalars({static_cast<char32_t>(U'あ' + seed % 80),
                              static_cast<char32_t>(U'あ' + (seed / 80) % 80), U'か', U'な'});
}

// Rows of reading, word and a comment that pads the row to about 200 bytes in CP932.
tessel::Bytes cp932File() {
  std::string text;
  for (std::size_t row = 0; row < rowCount; ++row) {
    const std::string line = kana(row) + "\t" + kanji(row, 3) + "\t";
    text += line + kanji(row + 1, (rowBytes - 20) / 2) + "\r\n";
  }
  const auto units = tessel::toUtf16(text);
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-31j", &status);
  std::string bytes(units.size() * 2 + 16, '\0');
  const auto length = ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()),
                                      units.data(), static_cast<int32_t>(units.size()), &status);
  ucnv_close(converter);
  bytes.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return tessel::toBytes(bytes);
}

tessel::WordBook bookOf5000() {
  tessel::WordBook book;
  for (std::size_t index = 0; index < tessel::WordBook::maxWords; ++index) {
    book.words.push_back(
        {kanji(index + 7, 2), kana(index + 3), tessel::Moment{1.0 * index}, std::nullopt});
  }
  return book;
}

void importFile(benchmark::State& state, std::optional<tessel::WordImport::Mapping> mapping) {
  const auto file = cp932File();
  const auto book = bookOf5000();
  std::size_t readRows = 0;
  for (auto _ : state) {
    const auto text = tessel::WordImport::decode(file);
    if (!text) {
      state.SkipWithError("the file does not decode");
      return;
    }
    const auto result = tessel::WordImport::parse(*text, mapping, book);
    benchmark::DoNotOptimize(result.rows.data());
    readRows = static_cast<std::size_t>(
        std::ranges::count_if(result.rows, [](const auto& row) { return !row.reading.empty(); }));
  }
  state.counters["rows with a reading"] = static_cast<double>(readRows);
  state.counters["bytes"] = static_cast<double>(file.size());
}

void BM_WordImportWithReadingColumn(benchmark::State& state) {
  importFile(state, std::nullopt);
}

void BM_WordImportReadingsFromTokenizer(benchmark::State& state) {
  importFile(state, tessel::WordImport::Mapping{1, std::nullopt});
}

// One line of `character` repeated to 1 MB, as UTF-8.
void importOneLine(benchmark::State& state, std::string_view character) {
  std::string text;
  while (text.size() + character.size() <= tessel::WordImport::maxBytes) {
    text += character;
  }
  const auto file = tessel::toBytes(text);
  const auto book = bookOf5000();
  for (auto _ : state) {
    const auto decoded = tessel::WordImport::decode(file);
    if (!decoded) {
      state.SkipWithError("the file does not decode");
      return;
    }
    const auto result = tessel::WordImport::parse(*decoded, std::nullopt, book);
    benchmark::DoNotOptimize(result.rows.data());
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}

void BM_WordImportOneLineOfA(benchmark::State& state) {
  importOneLine(state, "a");
}

void BM_WordImportOneLineOfNul(benchmark::State& state) {
  importOneLine(state, std::string_view("\0", 1));
}

void BM_WordImportOneLineOfHiragana(benchmark::State& state) {
  importOneLine(state, "あ");
}

// A file of one short row: what is left is judging against the 5,000-word book.
void BM_WordImportOneRowAgainstBook(benchmark::State& state) {
  const auto book = bookOf5000();
  for (auto _ : state) {
    const auto result =
        tessel::WordImport::parse("ねこ\t猫舌\n", tessel::WordImport::Mapping{1, 0}, book);
    benchmark::DoNotOptimize(result.rows.data());
  }
}

BENCHMARK(BM_WordImportWithReadingColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordImportReadingsFromTokenizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordImportOneLineOfA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordImportOneLineOfNul)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordImportOneLineOfHiragana)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordImportOneRowAgainstBook)->Unit(benchmark::kMicrosecond);

} // namespace
