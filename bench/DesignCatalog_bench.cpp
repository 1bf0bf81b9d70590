// The design gallery's lists, built from the settings each time the gallery opens or looks a
// design up: all thirteen categories (the twelve fixed ones shared, the user's made afresh), and
// the lookup of the last fixed design, which walks every fixed design before it. Settings with
// the most saved designs, each with a look and a layout. Target: 1 ms each.

#include <benchmark/benchmark.h>

#include <string>

#include "TesselCore/look/keyboard/DesignCatalogSettings.h"

namespace {

using namespace tessel;

TesselSettings fullGallery() {
  TesselSettings settings;
  settings.look = KeyLook{.background = "duo.starwhite", .key = "18pro.burgundy"};
  settings.setPostureLayout(PostureLayout{.keyScale = 0.9, .side = PanelSide::left},
                            BuilderPosture::closed);
  for (int index = 0; index < TesselSettings::myDesignLimit; ++index) {
    settings.addMyDesign(DesignCatalog::snapshot(settings, "mine." + std::to_string(index),
                                                 "わたしの " + std::to_string(index),
                                                 "保存した形"));
  }
  return settings;
}

void BM_Categories(benchmark::State& state) {
  const TesselSettings settings = fullGallery();
  for (auto _ : state) {
    benchmark::DoNotOptimize(DesignCatalog::categories(settings));
  }
}
BENCHMARK(BM_Categories)->Unit(benchmark::kMicrosecond);

void BM_DesignForLastFixedID(benchmark::State& state) {
  const TesselSettings settings = fullGallery();
  const std::string lastID = DesignCatalog::fixed().back().designs.back().id;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DesignCatalog::design(lastID, settings));
  }
}
BENCHMARK(BM_DesignForLastFixedID)->Unit(benchmark::kMicrosecond);

} // namespace
