// The memory of a keyboard session, component by component: the settings, the composition with
// a 5,000-word book, 3,000 learned readings, usage features at their 20,000-usage cap (loaded
// from their stored JSON, as the keyboard loads them), phrase memory at its caps, 2,000 romaji
// keys typed through the input engine, name index lookups and the Japanese tokenizer. For each
// it prints what the process holds more after building it: private (dirty) memory and
// file-backed resident memory from /proc/self/smaps_rollup and /proc/self/status, and the
// heap in use from mallinfo2. Freed heap is handed back (malloc_trim) before each reading, as
// a long-lived process settles.
//
// Then the time of one encode plus decode of the usage record against nlohmann-json's parse of
// the same text, measured in the same run (the median of several rounds each).
//
// Targets: private memory at most 12 MB in all, usage features at most 0.3 KB a usage, encode
// plus decode at most 1.3 times the parse. Exits non-zero when one is missed.

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TesselCore/base/FileSuite.h"
#include "TesselCore/composition/CompositionManager.h"
#include "TesselCore/composition/InputEngine.h"
#include "TesselCore/composition/RomajiComposer.h"
#include "TesselCore/settings/FullSettings_test.h"
#include "TesselCore/settings/SettingsStore.h"
#include "TesselCore/testing/KeyboardSamples.h"
#include "TesselCore/testing/TemporaryDirectory.h"
#include "TesselCore/tokenizer/JapaneseTokenizer.h"
#include "TesselCore/tokenizer/NameIndex.h"

namespace {

using namespace tessel;

constexpr double privateLimitMB = 12;
constexpr double usageLimitKB = 0.3;
constexpr double codecLimitRatio = 1.3;

constexpr int learnedReadings = 3000;
constexpr int typedKeys = 2000;
constexpr int engineCandidates = 30;
constexpr int phraseWords = 1200;
constexpr int nameLines = 200'000;
constexpr int nameLookups = 2000;
constexpr int codecRounds = 7;

struct Footprint {
  double privateKB = 0; // Private_Dirty
  double fileKB = 0;    // RssFile
  double heapKB = 0;    // heap in use
};

// The value in kB of a "Name:   123 kB" line of a /proc file; 0 when missing.
double procValue(const char* file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(name + ":")) {
      std::istringstream fields(line.substr(name.size() + 1));
      double value = 0;
      fields >> value;
      return value;
    }
  }
  return 0;
}

Footprint footprintNow() {
  malloc_trim(0);
  const struct mallinfo2 heap = mallinfo2();
  return {procValue("/proc/self/smaps_rollup", "Private_Dirty"),
          procValue("/proc/self/status", "RssFile"),
          static_cast<double>(heap.uordblks + heap.hblkhd) / 1024};
}

struct Row {
  std::string component;
  Footprint added;
};

std::vector<Row> rows;
Footprint lastFootprint;

void measure(const std::string& component) {
  const Footprint now = footprintNow();
  rows.push_back({component,
                  {now.privateKB - lastFootprint.privateKB, now.fileKB - lastFootprint.fileKB,
                   now.heapKB - lastFootprint.heapKB}});
  lastFootprint = now;
}

double medianMillis(const std::function<void()>& work) {
  std::vector<double> times;
  for (int round = 0; round < codecRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// A sorted name file: hiragana readings of 4 to 7 characters with kanji words.
std::filesystem::path writeNameFile(const std::filesystem::path& folder) {
  std::vector<std::string> lines;
  lines.reserve(nameLines);
  for (int index = 0; index < nameLines; ++index) {
    lines.push_back(testing::kanaReadingOf(index, 4 + index % 4) + "\t" +
                    testing::contextTextOf(static_cast<std::uint32_t>(index), 6));
  }
  std::sort(lines.begin(), lines.end());
  const auto path = folder / "names.tsv";
  {
    std::ofstream out(path, std::ios::binary);
    for (const auto& line : lines) {
      out << line << '\n';
    }
  }
  // Pages just written are dirty in the page cache and would count as private dirty memory of
  // the mapping, which a keyboard opening a file written long before never sees.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
  return path;
}

} // namespace

int main() {
  test::TemporaryDirectory directory("tessel-session-memory");
  const auto namePath = writeNameFile(directory.path());
  // The stored usage record, as the host keeps it.
  const auto usagePath = directory.path() / "usage.json";
  std::ofstream(usagePath, std::ios::binary) << *encodeJson(testing::fullUsageFeatures());
  lastFootprint = footprintNow();
  rows.push_back({"process at start", lastFootprint});

  SettingsStore store(std::make_shared<FileSuite>(directory.path() / "local.json"),
                      std::make_shared<FileSuite>(directory.path() / "shared.json"));
  store.save(test::fullSettings(), true, Moment{1});
  const TesselSettings settings = store.load();
  measure("settings");

  auto field = testing::quietField();
  auto manager = CompositionManager::create(field, testing::sampleEngine(engineCandidates),
                                            [] { return Moment{800'000'000}; });
  manager->sources.lexicon = testing::wordBookOf5000();
  manager->contextRanking = true;
  measure("composition, 5,000-word book");

  testing::learnReadings(manager->sources.learned, learnedReadings);
  measure("3,000 learned readings");

  {
    std::ifstream stored(usagePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(stored)),
                           std::istreambuf_iterator<char>());
    manager->usage = decodeJson<UsageFeatures>(text);
  }
  const auto usageCount = manager->usage ? manager->usage->usageCount() : 0;
  measure("20,000 usages");
  const double usageKB = rows.back().added.heapKB;

  for (int index = 0; index < phraseWords; ++index) {
    // Texts without digits, which phrase memory does not learn.
    const auto seed = static_cast<std::uint32_t>(index);
    manager->sources.memory.record(
        testing::kanaReadingOf(index, 4), testing::contextTextOf(seed, 3),
        testing::contextTextOf(seed % 700 + 100'000, 2), Moment{index * 1.0});
  }
  measure("phrase memory");

  InputEngine engine(field, manager);
  engine.romaji = std::make_shared<RomajiComposer>(manager);
  constexpr std::string_view letters = "kyouhaiitenkidesunesanponiikimasenka";
  constexpr int run = 16; // letters between commits, about eight kana
  for (int key = 0; key < typedKeys; ++key) {
    engine.handle(KeyEvent{KeyEvent::Romaji{
                      std::string(1, letters[static_cast<std::size_t>(key) % letters.size()])}},
                  key * 0.2);
    if (key % run == run - 1) {
      manager->commitSelectedOrReading();
    }
  }
  measure("2,000 keys typed");

  auto names = NameIndex::open(namePath);
  std::size_t found = 0;
  for (int index = 0; index < nameLookups; ++index) {
    found += names ? names->words(testing::kanaReadingOf(index * 97, 4 + index % 4), 5).size() : 0;
  }
  measure("name index lookups");

  const auto tokens = JapaneseTokenizer::tokenize(
      "昨日は函館山に登って、iPhone 15で夜景を撮りました。スラックで送ったら、みんなとても"
      "きれいだと言ってくれた。");
  measure("tokenizer");

  double privateKB = 0;
  double fileKB = 0;
  std::printf("%-30s %12s %12s %12s\n", "component", "private kB", "file kB", "heap kB");
  for (const auto& row : rows) {
    std::printf("%-30s %12.0f %12.0f %12.0f\n", row.component.c_str(), row.added.privateKB,
                row.added.fileKB, row.added.heapKB);
    privateKB += row.added.privateKB;
    fileKB += row.added.fileKB;
  }
  std::printf("%-30s %12.0f %12.0f\n", "in all", privateKB, fileKB);
  std::printf("(%zu names found, %zu tokens, settings version %lld)\n", found,
              tokens ? tokens->size() : 0, static_cast<long long>(settings.version));

  // Encode plus decode of the usage record against the parse of its text, same run.
  const UsageFeatures& usage = *manager->usage;
  const std::string text = *encodeJson(usage);
  const double parseMs = medianMillis([&] { (void)parseJson(text); });
  const double codecMs = medianMillis([&] { (void)decodeJson<UsageFeatures>(*encodeJson(usage)); });

  const double privateMB = privateKB / 1024;
  const double perUsageKB = usageCount > 0 ? usageKB / static_cast<double>(usageCount) : 0;
  const double codecRatio = codecMs / parseMs;
  std::printf("\nprivate in all: %.1f MB (target at most %.0f MB)\n", privateMB, privateLimitMB);
  std::printf("usage features: %lld usages, %.3f KB a usage (target at most %.1f KB)\n",
              static_cast<long long>(usageCount), perUsageKB, usageLimitKB);
  std::printf("usage record, %zu bytes: encode + decode %.1f ms, parse %.1f ms: %.2fx the parse "
              "(target at most %.1fx)\n",
              text.size(), codecMs, parseMs, codecRatio, codecLimitRatio);
  const bool met =
      privateMB <= privateLimitMB && perUsageKB <= usageLimitKB && codecRatio <= codecLimitRatio;
  std::printf("%s\n", met ? "all targets met" : "a target is missed");
  return met ? 0 : 1;
}
