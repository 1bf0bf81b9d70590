// Theme resolution in full: every draw style of every palette, and every style preset plain and
// with colours, in light and dark appearance. Nothing is cached, so each round does all of it;
// the whole round should stay well under 10 ms.

#include <benchmark/benchmark.h>

#include <vector>

#include "TesselCore/base/RawEnum.h"
#include "TesselCore/look/KeyTheme.h"
#include "TesselCore/look/PaletteLook.h"

namespace {

using tessel::KeyTheme;

std::vector<KeyTheme> styleThemes() {
  std::vector<KeyTheme> themes;
  for (tessel::KeyStyle style : tessel::allCases<tessel::KeyStyle>()) {
    for (tessel::KeyShape shape : tessel::allCases<tessel::KeyShape>()) {
      KeyTheme plain;
      plain.style = style;
      plain.shape = shape;
      themes.push_back(plain);
      KeyTheme coloured = plain;
      coloured.plate = "3A3F4A";
      coloured.key = "F0E6D2CC";
      coloured.enter = "#2E7D32";
      coloured.text = "202020";
      coloured.accent = "FF6F00";
      themes.push_back(coloured);
    }
  }
  return themes;
}

void BM_ResolveEveryTheme(benchmark::State& state) {
  const std::vector<KeyTheme> themes = styleThemes();
  const tessel::KeyLook look;
  for (auto _ : state) {
    for (const tessel::Palette& palette : tessel::Palette::all()) {
      for (tessel::DrawStyle draw : tessel::allCases<tessel::DrawStyle>()) {
        benchmark::DoNotOptimize(tessel::PaletteLook::resolve(palette, draw, look.face));
      }
    }
    for (bool dark : {false, true}) {
      for (const KeyTheme& theme : themes) {
        benchmark::DoNotOptimize(theme.resolve(look, dark));
      }
    }
  }
}
BENCHMARK(BM_ResolveEveryTheme)->Unit(benchmark::kMillisecond);

} // namespace
