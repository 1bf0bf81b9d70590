// One settings round as the keyboard does it on each change: load the record from file-backed
// local and shared suites, migrate it, and save it back to both. The record carries every
// optional field and sub-record, so this is the heaviest record the store meets.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "TesselCore/base/FileSuite.h"
#include "TesselCore/settings/FullSettings_test.h"
#include "TesselCore/settings/SettingsStore.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace {

using tessel::FileSuite;
using tessel::Moment;
using tessel::SettingsStore;
using tessel::TesselSettings;

void BM_SettingsLoadMigrateSave(benchmark::State& state) {
  tessel::test::TemporaryDirectory directory("tessel-bench");
  SettingsStore store(std::make_shared<FileSuite>(directory.path() / "local.json"),
                      std::make_shared<FileSuite>(directory.path() / "group" / "shared.json"));
  // Stored by an older keyboard, so that every load runs the migration steps.
  TesselSettings old = tessel::test::fullSettings();
  old.version = 3;
  store.save(old, true, Moment{1});

  double stamp = 2;
  for (auto _ : state) {
    TesselSettings settings = store.load(); // reads and migrates both copies
    settings.version = 3;                   // keeps the stored copies old for the next round
    benchmark::DoNotOptimize(store.save(settings, true, Moment{stamp}).written);
    stamp += 1;
  }
  state.counters["rounds/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SettingsLoadMigrateSave)->Unit(benchmark::kMicrosecond);

// The same record through JSON alone, without the files: the floor of a round.
void BM_SettingsEncodeDecodeMigrate(benchmark::State& state) {
  TesselSettings old = tessel::test::fullSettings();
  old.version = 3;
  const std::string text = tessel::encodeJson(old).value_or("");
  for (auto _ : state) {
    auto settings = tessel::decodeJson<TesselSettings>(text);
    settings->migrate();
    benchmark::DoNotOptimize(tessel::encodeJson(*settings));
  }
}
BENCHMARK(BM_SettingsEncodeDecodeMigrate)->Unit(benchmark::kMicrosecond);

} // namespace
