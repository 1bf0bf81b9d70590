// The name index over a generated file of 1,000,000 lines and 50 MB: opening it (target: at
// most 1 ms), lookups of readings it holds and of readings it lacks (targets: at least 1,000,000
// a second on one thread, and at most 1.3 times the floor: `std::lower_bound` over a sorted
// array of the same lines held as strings, collecting the same words), and name hints for a
// 200-character transcript (target: at most 2 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/tokenizer/NameHints.h"
#include "TesselCore/tokenizer/NameIndex.h"

namespace {

namespace fs = std::filesystem;
using tessel::NameIndex;

constexpr std::size_t lineCount = 1'000'000;
constexpr std::size_t keyCount = 4096;

std::string randomText(std::mt19937_64& random, char32_t first, char32_t last) {
  std::uniform_int_distribution<int> length(6, 10);
  std::uniform_int_distribution<char32_t> scalar(first, last);
  std::vector<char32_t> scalars(static_cast<std::size_t>(length(random)));
  for (char32_t& s : scalars) {
    s = scalar(random);
  }
  return tessel::fromScalars(scalars);
}

std::string randomReading(std::mt19937_64& random) {
  return randomText(random, U'ぁ', U'ん');
}

// The file: random hiragana readings of 6 to 10 characters with random kanji words of 6 to 10
// characters (50 bytes a line on average), and a few names the transcript below holds, sorted
// by bytes. Written once into a temporary folder that goes away at exit.
struct IndexFile {
  fs::path folder;
  fs::path path;
  std::vector<std::string> lines;    // the file's lines in file order, without line feeds
  std::vector<std::string> readings; // a sample of readings in the file

  IndexFile() {
    std::mt19937_64 random(14);
    lines.reserve(lineCount);
    for (const char* name : {"ぺなーど\tPennard", "すらっく\tSlack", "くろーどこーど\tClaude Code",
                             "じぇみに\tGemini", "ぎっとはぶ\tGitHub", "のーしょん\tNotion"}) {
      lines.emplace_back(name);
    }
    while (lines.size() < lineCount) {
      lines.push_back(randomReading(random) + "\t" + randomText(random, U'一', U'龥'));
    }
    std::sort(lines.begin(), lines.end());
    std::string pattern = (fs::temp_directory_path() / "names-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    path = folder / "names.txt";
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) {
      out << line << '\n';
    }
    std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
    for (std::size_t i = 0; i < keyCount; ++i) {
      const std::string& line = lines[pick(random)];
      readings.push_back(line.substr(0, line.find('\t')));
    }
  }
  ~IndexFile() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

const IndexFile& indexFile() {
  static const IndexFile file;
  return file;
}

// The floor: the same lines in one block of memory, as the file holds them, with a sorted
// array of (reading, word) views into it, searched with std::lower_bound; the words of a
// reading are copied out as a lookup returns them.
struct SortedLines {
  struct Line {
    std::string_view reading;
    std::string_view word;
  };
  std::string bytes;
  std::vector<Line> lines;

  SortedLines() {
    for (const std::string& line : indexFile().lines) {
      bytes += line;
      bytes += '\n';
    }
    lines.reserve(indexFile().lines.size());
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = bytes.find('\n', start);
      const std::string_view line(bytes.data() + start, end - start);
      const std::size_t tab = line.find('\t');
      lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
      start = end + 1;
    }
  }

  std::vector<std::string> words(std::string_view reading, std::size_t max) const {
    auto at =
        std::lower_bound(lines.begin(), lines.end(), reading,
                         [](const Line& line, std::string_view key) { return line.reading < key; });
    std::vector<std::string> found;
    for (; at != lines.end() && at->reading == reading && found.size() < max; ++at) {
      found.emplace_back(at->word);
    }
    return found;
  }
};

const SortedLines& sortedLines() {
  static const SortedLines lines;
  return lines;
}

// Readings that the file lacks: ゔ never occurs in the generated readings.
std::vector<std::string> missingReadings() {
  std::mt19937_64 random(41);
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < keyCount; ++i) {
    keys.push_back(randomReading(random) + "ゔ");
  }
  return keys;
}

void BM_NameIndexOpen(benchmark::State& state) {
  const fs::path& path = indexFile().path;
  for (auto _ : state) {
    auto index = NameIndex::open(path);
    benchmark::DoNotOptimize(index);
  }
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}
BENCHMARK(BM_NameIndexOpen);

// Looks the keys up in turn; `found` says whether they are readings of the file, so that a
// run where none is found fails.
template <typename Lookup>
void lookUpInTurn(benchmark::State& state, const std::vector<std::string>& keys, bool found,
                  const Lookup& lookup) {
  std::size_t next = 0;
  std::size_t words = 0;
  for (auto _ : state) {
    const std::vector<std::string> result = lookup(keys[next]);
    words += result.size();
    benchmark::DoNotOptimize(result);
    next = (next + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
  if (found && words == 0) {
    state.SkipWithError("no lookup found its reading");
  }
}

void BM_NameIndexLookupFound(benchmark::State& state) {
  const auto index = NameIndex::open(indexFile().path);
  lookUpInTurn(state, indexFile().readings, true, [&](std::string_view reading) {
    return index->words(reading, tessel::NameHints::lookupMax);
  });
}
BENCHMARK(BM_NameIndexLookupFound);

void BM_NameIndexLookupMissing(benchmark::State& state) {
  const auto index = NameIndex::open(indexFile().path);
  lookUpInTurn(state, missingReadings(), false, [&](std::string_view reading) {
    return index->words(reading, tessel::NameHints::lookupMax);
  });
}
BENCHMARK(BM_NameIndexLookupMissing);

void BM_SortedArrayLookupFound(benchmark::State& state) {
  const SortedLines& lines = sortedLines();
  lookUpInTurn(state, indexFile().readings, true, [&](std::string_view reading) {
    return lines.words(reading, tessel::NameHints::lookupMax);
  });
}
BENCHMARK(BM_SortedArrayLookupFound);

void BM_SortedArrayLookupMissing(benchmark::State& state) {
  const SortedLines& lines = sortedLines();
  lookUpInTurn(state, missingReadings(), false, [&](std::string_view reading) {
    return lines.words(reading, tessel::NameHints::lookupMax);
  });
}
BENCHMARK(BM_SortedArrayLookupMissing);

// A dictated transcript with names heard as kana, cut to 200 characters. MeCab finds the
// windows すら+っ+く and の+ー+しょ+ん; it cuts the other names so that no window reads them.
std::string transcript200() {
  const std::string sentence = "昨日ぺなーどの資料をすらっくで送って、くろーどこーどとじぇみにで"
                               "試してから、ぎっとはぶに上げてのーしょんにまとめました。";
  std::string text;
  while (tessel::graphemeCount(text) < 200) {
    text += sentence;
  }
  return std::string(tessel::firstGraphemes(text, 200));
}

void BM_NameHintsPickHeard200(benchmark::State& state) {
  const auto index = NameIndex::open(indexFile().path);
  const std::string heard = transcript200();
  std::size_t hints = 0;
  for (auto _ : state) {
    hints = tessel::NameHints::pick(heard, *index, 10).size();
  }
  state.counters["hints"] = static_cast<double>(hints);
}
BENCHMARK(BM_NameHintsPickHeard200)->Unit(benchmark::kMicrosecond);

} // namespace
