// Migration of a stored record of version 7, the last before palette looks: every step runs, and
// the palette move converts the record's own theme and look, both gallery snapshots and 20 saved
// designs. A copy of the record is migrated each round; the copy alone is measured beside it.

#include <benchmark/benchmark.h>

#include <string>

#include "TesselCore/settings/FullSettings_test.h"

namespace {

using tessel::TesselSettings;

TesselSettings version7WithTwentyDesigns() {
  TesselSettings settings = tessel::test::fullSettings();
  settings.version = 7;
  settings.gallery->base.look = tessel::KeyLook{.background = "duo.starwhite"};
  std::vector<tessel::GalleryDesign> designs;
  for (int index = 0; index < 20; ++index) {
    tessel::GalleryDesign design = settings.myDesigns->at(index % 2);
    design.id = "mine." + std::to_string(index);
    if (index % 4 != 0) { // most saved designs of this age are style themes
      design.theme = tessel::KeyTheme{.style = tessel::KeyStyle::charcoal,
                                      .plate = index % 3 == 0 ? "#1C1D20" : "unreadable",
                                      .key = "#35363A",
                                      .face = tessel::KeyFace::heavy};
      design.look = tessel::KeyLook{.background = "17pro.deepblue", .key = "17.sage"};
    }
    designs.push_back(std::move(design));
  }
  settings.myDesigns = std::move(designs);
  return settings;
}

void BM_MigrateVersion7OntoPalettes(benchmark::State& state) {
  const TesselSettings old = version7WithTwentyDesigns();
  for (auto _ : state) {
    TesselSettings settings = old;
    settings.migrate();
    benchmark::DoNotOptimize(settings);
  }
}
BENCHMARK(BM_MigrateVersion7OntoPalettes)->Unit(benchmark::kMicrosecond);

void BM_CopyVersion7Record(benchmark::State& state) {
  const TesselSettings old = version7WithTwentyDesigns();
  for (auto _ : state) {
    TesselSettings settings = old;
    benchmark::DoNotOptimize(settings);
  }
}
BENCHMARK(BM_CopyVersion7Record)->Unit(benchmark::kMicrosecond);

} // namespace
