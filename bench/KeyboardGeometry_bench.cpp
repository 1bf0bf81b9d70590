// The keyboard's frames, computed on every layout pass: KeyboardGeometry::compute over every
// phone model, posture and orientation (screens from the model table), each with the default,
// full-width, two-hands and left-side settings.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "TesselCore/geometry/ModelTable.h"
#include "TesselCore/geometry/keyboard/KeyboardGeometry.h"

namespace {

using namespace tessel;

// Each variant starts from default settings and changes one group of fields, so a variant differs
// from the default only in what it names.
std::vector<TesselSettings> settingsVariants() {
  TesselSettings fullWidth;
  fullWidth.fullWidthClosed = true;
  fullWidth.fullWidthOpen = true;
  TesselSettings bothHands;
  bothHands.twoHands = true;
  TesselSettings leftSide;
  leftSide.panelSide = PanelSide::left;
  leftSide.setKeySideContent(LeftSide::clips);
  leftSide.barItems = std::vector<BarItem>{{BarItem::Kind::mic, 2.5}, {BarItem::Kind::paste, 4}};
  return {TesselSettings{}, fullWidth, bothHands, leftSide};
}

// Crosses every screen with two orientations and four settings: 8 inputs for a phone with one
// screen, 16 for one that also has an inner screen.
std::vector<GeometryInput> inputs() {
  struct Screen {
    Size size;
    bool unfolded;
  };
  std::vector<GeometryInput> result;
  for (const auto& [kind, phone] : ModelTable::all()) {
    std::vector<Screen> screens{{{phone.screen.w, phone.screen.h}, false}};
    if (phone.innerScreen) {
      screens.push_back({{phone.innerScreen->w, phone.innerScreen->h}, true});
    }
    for (const Screen& screen : screens) {
      // Sorting the sides makes the result independent of which way round the table stores a
      // screen: 400 x 800 and 800 x 400 both give areas 400 wide in portrait and 800 wide in
      // landscape.
      const double shortSide = std::min(screen.size.width, screen.size.height);
      const double longSide = std::max(screen.size.width, screen.size.height);
      const DisplayProfile profile(screen.size, 3);
      for (const bool landscape : {false, true}) {
        const Size area = landscape ? Size{longSide, 200} : Size{shortSide, 300};
        const Insets safe = landscape ? Insets{0, 62, 21, 62} : Insets{0, 0, 34, 0};
        for (const TesselSettings& settings : settingsVariants()) {
          // The device kind comes from the short side, so turning a phone does not change it.
          result.push_back(
              {area, safe, profile, deviceKindOf(shortSide), screen.unfolded, landscape, settings});
        }
      }
    }
  }
  return result;
}

void BM_KeyboardGeometryCompute(benchmark::State& state) {
  // Built before the loop, so that only compute is timed.
  const std::vector<GeometryInput> cases = inputs();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(KeyboardGeometry::compute(cases[next]));
    // Wraps to the first input after the last, so the reported time is a mean over the mix; adding
    // models or variants shifts it.
    next = next + 1 == cases.size() ? 0 : next + 1;
  }
  state.counters["inputs"] = static_cast<double>(cases.size());
}
BENCHMARK(BM_KeyboardGeometryCompute);

} // namespace
