/*
 * Checks migrate() step by step for the layout fields, then the presets and the calls that change
 * a layout. The table-driven migration test packs those fields into Layout, turns it into a record
 * with recordWith(), migrates it and reads it back with layoutOf(). Several other tests compare
 * whole records against an expected copy, so a write to an unrelated field shows up. The preset
 * tests also cover edit(), which turns a preset into custom once a layout value differs.
 */
#include "TesselCore/settings/TesselSettings.h"

#include <gtest/gtest.h>

#include "TesselCore/settings/FullSettings_test.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// What the layout fields of a record hold.
struct Layout {
  std::int64_t version = 0;
  Preset preset = Preset::custom;
  KeyMetrics metrics;
  // Absent is a state of its own here: migration fills it in for some versions and leaves it for
  // others.
  std::optional<KeyMetrics> landscapeMetrics;
  double auxHeight = 0;
  double rightMargin = 0;
  double bottomMargin = 0;
  double flickThreshold = 0;

  bool operator==(const Layout&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it for the case trace and for failed
// comparisons.
void PrintTo(const Layout& layout, std::ostream* out) {
  TesselSettings settings;
  settings.version = layout.version;
  settings.preset = layout.preset;
  settings.metrics = layout.metrics;
  settings.landscapeMetrics = layout.landscapeMetrics;
  *out << "v" << layout.version << " " << toRaw(layout.preset) << " "
       << JsonValue<KeyMetrics>::write(settings.metrics).dump() << " landscape "
       << (layout.landscapeMetrics ? JsonValue<KeyMetrics>::write(*layout.landscapeMetrics).dump()
                                   : "absent")
       << " aux " << layout.auxHeight << " right " << layout.rightMargin << " bottom "
       << layout.bottomMargin << " flick " << layout.flickThreshold;
}

// Fields outside Layout keep their defaults, so the palette step changes the theme unseen by these
// cases.
TesselSettings recordWith(const Layout& layout) {
  TesselSettings settings;
  settings.version = layout.version;
  settings.preset = layout.preset;
  settings.metrics = layout.metrics;
  settings.landscapeMetrics = layout.landscapeMetrics;
  settings.auxHeight = layout.auxHeight;
  settings.rightMargin = layout.rightMargin;
  settings.bottomMargin = layout.bottomMargin;
  settings.flickThreshold = layout.flickThreshold;
  return settings;
}

Layout layoutOf(const TesselSettings& settings) {
  return {settings.version,          settings.preset,        settings.metrics,
          settings.landscapeMetrics, settings.auxHeight,     settings.rightMargin,
          settings.bottomMargin,     settings.flickThreshold};
}

TEST(SettingsMigration, RunsTheStepsOfEachOlderVersion) {
  // An old one-hand record with values every step would change.
  const auto old = [](std::int64_t version) {
    // No layout value matches the one-hand preset and the aux height is the old 36, so each layout
    // step that runs leaves a visible change.
    return Layout{version, Preset::oneHand, {50, 60, 40, 4}, std::nullopt, 36, 9, 9, 30};
  };
  // Steps 1 to 5: the short aux bar grows, the preset's sizes, thresholds and margins return.
  const Layout allSteps{8, Preset::oneHand, {52, 66, 49, 5}, KeyMetrics{52, 66, 46, 5}, 44, 0, 0,
                        22};
  // Steps 2 to 5: the preset's flick threshold, the key height and the bottom margin only.
  const Layout fromStep2{8, Preset::oneHand, {50, 60, 49, 4}, std::nullopt, 36, 9, 0, 22};
  // Each version enters at its own step: 5 fixes the key height and bottom margin, 6 only the
  // margin, 7 no layout value, and 8 and 9 keep even their version. Version 2 skips the first step
  // that 1 and 3 take. In the version 3 custom case {56, 72, 46, 6} is copied to landscape, the
  // key height becomes 52 and then 49 within the same run, the bottom margin goes from 9 to 4, and
  // the flick threshold stays 30 because custom fixes none.
  const struct {
    Layout before;
    Layout after;
  } cases[] = {
      {old(-1), allSteps},
      {old(0), allSteps},
      {old(1), allSteps},
      {old(2), fromStep2},
      {old(3), allSteps},
      {old(4), fromStep2},
      {old(5), {8, Preset::oneHand, {50, 60, 49, 4}, std::nullopt, 36, 9, 0, 30}},
      {old(6), {8, Preset::oneHand, {50, 60, 40, 4}, std::nullopt, 36, 9, 0, 30}},
      {old(7), {8, Preset::oneHand, {50, 60, 40, 4}, std::nullopt, 36, 9, 9, 30}},
      {old(8), old(8)},
      {old(9), old(9)},
      // A custom record below version 4 moves a key height of 46 to landscape...
      {{3, Preset::custom, {56, 72, 46, 6}, std::nullopt, 44, 4, 9, 30},
       {8, Preset::custom, {56, 72, 49, 6}, KeyMetrics{56, 72, 46, 6}, 44, 4, 4, 30}},
      // ...keeping a landscape size it already has, and leaves other heights to step 3.
      {{1, Preset::custom, {56, 72, 46, 6}, KeyMetrics{50, 60, 40, 4}, 36, 4, 0, 30},
       {8, Preset::custom, {56, 72, 49, 6}, KeyMetrics{50, 60, 40, 4}, 44, 4, 4, 30}},
      {{0, Preset::custom, {56, 72, 47, 6}, std::nullopt, 44, 3, 3, 30},
       {8, Preset::custom, {56, 72, 49, 6}, std::nullopt, 44, 3, 4, 30}},
      // A preset record keeps its own landscape size.
      {{3, Preset::oneHand, {56, 72, 46, 6}, KeyMetrics{50, 60, 40, 4}, 36, 4, 4, 24},
       {8, Preset::oneHand, {52, 66, 49, 5}, KeyMetrics{50, 60, 40, 4}, 44, 0, 0, 22}},
      {{2, Preset::iphone18pro, {50, 60, 40, 4}, std::nullopt, 36, 9, 9, 30},
       {8, Preset::iphone18pro, {50, 60, 49, 4}, std::nullopt, 36, 9, 4, 24}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before));
    TesselSettings settings = recordWith(c.before);
    settings.migrate();
    EXPECT_EQ(layoutOf(settings), c.after);
  }
}

TEST(SettingsMigration, LeavesEveryOtherFieldAlone) {
  TesselSettings settings = test::fullSettings();
  // Version 0 passes through all the steps; the expected copy below starts from the current
  // version again.
  settings.version = 0;
  settings.migrate();
  TesselSettings expected = test::fullSettings();
  // Height 49 comes from the step up to version 5 and margin 4 from the one up to version 6.
  expected.metrics.keyHeight = 49;
  expected.bottomMargin = 4;
  // The style themes move onto palette looks (SettingsLook_test); palette looks stay.
  expected.theme = KeyTheme::forPalette("hoshizora", DrawStyle::fill, KeyFace::heavy);
  // Of the old look just the face remains, and the moved theme carries it too.
  expected.look = KeyLook{.face = KeyFace::heavy};
  expected.gallery->base.theme = KeyTheme::forPalette("ame", DrawStyle::fill, KeyFace::standard);
  expected.myDesigns->at(1).theme = KeyTheme::forPalette("ame", DrawStyle::fill, KeyFace::standard);
  EXPECT_EQ(settings, expected);
}

TEST(SettingsPresets, ApplyWritesThePresetsLayoutAndNothingElse) {
  TesselSettings base = test::fullSettings();
  // With landscape sizes absent, the test sees that apply() writes them itself.
  base.landscapeMetrics.reset();

  TesselSettings oneHand = base;
  oneHand.apply(Preset::oneHand);
  TesselSettings expected = base;
  expected.preset = Preset::oneHand;
  expected.metrics = {52, 66, 49, 5};
  expected.landscapeMetrics = KeyMetrics{52, 66, 46, 5};
  expected.rightMargin = 0;
  expected.bottomMargin = 0;
  expected.flickThreshold = 22;
  EXPECT_EQ(oneHand, expected);

  TesselSettings standard = base;
  standard.apply(Preset::iphone18pro);
  // The expected record can be reused from above because both presets write the same set of
  // fields.
  expected.preset = Preset::iphone18pro;
  expected.metrics = {56, 72, 49, 6};
  expected.landscapeMetrics = KeyMetrics{56, 72, 46, 6};
  expected.rightMargin = 4;
  expected.bottomMargin = 4;
  expected.flickThreshold = 24;
  EXPECT_EQ(standard, expected);

  TesselSettings custom = oneHand;
  // Custom has no layout of its own, so the one-hand sizes stay and only the preset changes.
  custom.apply(Preset::custom);
  expected = oneHand;
  expected.preset = Preset::custom;
  EXPECT_EQ(custom, expected);
}

TEST(SettingsPresets, ForPresetIsTheDefaultRecordWithThePresetsLayout) {
  // The defaults of TesselSettings must agree with the iphone18pro layout, so changing one means
  // changing the other.
  EXPECT_EQ(TesselSettings::forPreset(Preset::iphone18pro), TesselSettings{});

  TesselSettings oneHand;
  oneHand.preset = Preset::oneHand;
  oneHand.metrics = {52, 66, 49, 5};
  oneHand.landscapeMetrics = KeyMetrics{52, 66, 46, 5};
  oneHand.rightMargin = 0;
  oneHand.bottomMargin = 0;
  oneHand.flickThreshold = 22;
  EXPECT_EQ(TesselSettings::forPreset(Preset::oneHand), oneHand);

  TesselSettings custom;
  custom.preset = Preset::custom;
  EXPECT_EQ(TesselSettings::forPreset(Preset::custom), custom);
}

TEST(SettingsPresets, ResetPlacementStoresTheRightSideAndForgetsTheOtherPosition) {
  TesselSettings settings = test::fullSettings();
  settings.resetPlacement();
  TesselSettings expected = test::fullSettings();
  expected.metrics = {56, 72, 49, 6};
  expected.landscapeMetrics = KeyMetrics{56, 72, 46, 6};
  expected.rightMargin = 4;
  expected.bottomMargin = 4;
  expected.flickThreshold = 24;
  expected.preset = Preset::iphone18pro;
  expected.panelSide = PanelSide::right;
  expected.otherPosition.reset();
  EXPECT_EQ(settings, expected);

  TesselSettings fresh;
  fresh.resetPlacement();
  EXPECT_EQ(fresh.panelSide, PanelSide::right); // stored, not left absent
}

TEST(SettingsPresets, EditTurnsALayoutChangeIntoCustom) {
  using Body = std::function<void(TesselSettings&)>;
  // edit() compares eleven layout numbers before and after the body. Haptics and the aux height
  // are not among them, and writing the same 4 again is no change. Removing the landscape sizes
  // counts, since absent ones compare as -1. An empty body is skipped instead of called.
  const struct {
    const char* what;
    Body body;
    Preset expected;
  } cases[] = {
      {"flick threshold", [](auto& s) { s.flickThreshold = 25; }, Preset::custom},
      {"haptics only", [](auto& s) { s.haptics = false; }, Preset::iphone18pro},
      {"same values written", [](auto& s) { s.rightMargin = 4; }, Preset::iphone18pro},
      {"preset and metrics",
       [](auto& s) {
         // A preset changed inside the body is kept, even though the metrics change with it.
         s.preset = Preset::oneHand;
         s.metrics = {52, 66, 49, 5};
       },
       Preset::oneHand},
      {"landscape removed", [](auto& s) { s.landscapeMetrics.reset(); }, Preset::custom},
      {"landscape gap", [](auto& s) { s.landscapeMetrics->gap = 7; }, Preset::custom},
      {"portrait key height", [](auto& s) { s.metrics.keyHeight = 50; }, Preset::custom},
      {"bottom margin", [](auto& s) { s.bottomMargin = 0; }, Preset::custom},
      {"aux height", [](auto& s) { s.auxHeight = 30; }, Preset::iphone18pro},
      {"nothing", nullptr, Preset::iphone18pro},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from iphone18pro with landscape sizes present, which the landscape gap case
    // dereferences.
    TesselSettings settings;
    settings.edit(c.body);
    EXPECT_EQ(settings.preset, c.expected);
  }
}

TEST(SettingsPresets, SetMetricsStoresOneOrientationAndLeavesThePreset) {
  TesselSettings settings;
  settings.landscapeMetrics.reset();
  settings.setMetrics({50, 60, 40, 4}, true);
  EXPECT_EQ(settings.landscapeMetrics, (KeyMetrics{50, 60, 40, 4}));
  EXPECT_EQ(settings.metrics, TesselSettings::standardMetrics);
  settings.setMetrics({51, 61, 41, 5}, false);
  EXPECT_EQ(settings.metrics, (KeyMetrics{51, 61, 41, 5}));
  EXPECT_EQ(settings.preset, Preset::iphone18pro);

  // Only going through edit() makes the same setter end the preset: the height goes from 41 to 42.
  settings.edit([](auto& s) { s.setMetrics({51, 61, 42, 5}, false); });
  EXPECT_EQ(settings.preset, Preset::custom);
}

} // namespace
} // namespace tessel
