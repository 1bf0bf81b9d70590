/*
 * Checks how TesselSettings stores, applies and resolves the layout kept for each BuilderPosture.
 * Members that a layout leaves unset keep the common settings in force, while the set ones pass
 * through effective() into a changed copy. The opposite path is covered too: sizeSaved() turns an
 * edited size and full-width flag into overrides, and flattenedSize() moves such overrides into
 * the common record. Each test builds its own records and compares the returned copies, so nothing
 * carries over between tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TesselCore/settings/TesselSettings.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

using P = BuilderPosture;

// Four key rows and three gaps make a panel 4 * 49 + 3 * 6 = 214 high; two side keys, three center
// keys and four gaps make it 2 * 56 + 3 * 72 + 4 * 6 = 352 wide. Expected sizes written out below
// rest on these numbers.
constexpr KeyMetrics base{56, 72, 49, 6};

// The layout is only stored here; settings.metrics stays at base until a test asks for effective()
// or flattenedSize().
TesselSettings withLayout(const PostureLayout& layout, BuilderPosture posture) {
  TesselSettings settings;
  settings.metrics = base;
  settings.setPostureLayout(layout, posture);
  return settings;
}

// Compares with a tolerance because products such as 56 * 1.1 are not exact in binary floating
// point, so plain equality could fail on the last bit.
void expectMetricsNear(const KeyMetrics& actual, const KeyMetrics& expected) {
  EXPECT_NEAR(actual.sideKeyWidth, expected.sideKeyWidth, 1e-9);
  EXPECT_NEAR(actual.centerKeyWidth, expected.centerKeyWidth, 1e-9);
  EXPECT_NEAR(actual.keyHeight, expected.keyHeight, 1e-9);
  EXPECT_NEAR(actual.gap, expected.gap, 1e-9);
}

TEST(SettingsPosture, EffectiveScalesWidthAndPanelHeightWithinTheRange) {
  // keyHeightScale scales the panel, not the single key: 214 * 1.1 = 235.4, less three unscaled
  // gaps of 6 leaves 217.4, or 54.35 for each of four rows. With keyScale alone the height follows
  // and the gap grows too, so 4 * 53.9 + 3 * 6.6 reaches the same 235.4. Scales are held between
  // 0.75 and 1.25, and NaN has to land on the lower bound instead of spreading into the metrics.
  const struct {
    const char* name;
    PostureLayout layout;
    KeyMetrics expected;
  } cases[] = {
      {"height only", {.keyHeightScale = 1.1}, {56, 72, 54.35, 6}},
      {"width, height follows", {.keyScale = 1.1}, {61.6, 79.2, 53.9, 6.6}},
      {"2.0 is 1.25", {.keyScale = 2.0}, base.scaled(1.25, 1.25)},
      {"0.5 is 0.75", {.keyScale = 0.5}, base.scaled(0.75, 0.75)},
      {"NaN is 0.75", {.keyScale = std::nan("")}, base.scaled(0.75, 0.75)},
      {"both", {.keyScale = 0.9, .keyHeightScale = 1.2}, base.scaled(0.9, 1.2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TesselSettings settings = withLayout(c.layout, P::closed);
    const TesselSettings applied = settings.effective(P::closed);
    expectMetricsNear(applied.metrics, c.expected);
    ASSERT_TRUE(applied.landscapeMetrics);
    // The landscape size takes the same clamped scales but starts from its own metrics. An unset
    // width scale counts as 1.0, while the height scale is first resolved, so that it can follow
    // the width, and then clamped.
    EXPECT_EQ(*applied.landscapeMetrics,
              settings.landscapeMetrics->scaled(
                  c.layout.keyScale ? PostureLayout::clampedScale(*c.layout.keyScale) : 1.0,
                  PostureLayout::clampedScale(c.layout.resolvedHeightScale())));
    // Other postures are untouched.
    EXPECT_EQ(settings.effective(P::openPortrait).metrics, settings.metrics);
  }

  // A record without a landscape size must not gain one: the scale has nothing to work on and does
  // not fall back to metrics.
  TesselSettings noLandscape = withLayout({.keyScale = 1.1}, P::closed);
  noLandscape.landscapeMetrics.reset();
  EXPECT_FALSE(noLandscape.effective(P::closed).landscapeMetrics);
}

// Side content has one place for one hand and another for two hands. The layout's twoHands
// therefore has to be settled before its sideContent is written, or the value would land in the
// column of the mode being left.
TEST(SettingsPosture, EffectiveWritesTheSideColumnThroughTheSetterOfTheResultingMode) {
  // Closed: two hands never apply, and keys stand for none.
  {
    const TesselSettings settings =
        withLayout({.twoHands = true, .sideContent = LeftSide::keys}, P::closed);
    const TesselSettings applied = settings.effective(P::closed);
    // The layout asks for two hands, but the common value must come through unchanged in this
    // posture.
    EXPECT_EQ(applied.twoHands, settings.twoHands);
    EXPECT_EQ(applied.sideContent, LeftSide::none);
    EXPECT_EQ(applied.keySideContent(), LeftSide::none);
  }
  // Open and two hands by the layout: keys stay keys in the two-hands column.
  {
    const TesselSettings settings =
        withLayout({.twoHands = true, .sideContent = LeftSide::keys}, P::openPortrait);
    const TesselSettings applied = settings.effective(P::openPortrait);
    EXPECT_EQ(applied.twoHands, true);
    // In the two-hands column, keys are recorded by openLeftKeys; sideContent belongs to the
    // one-hand mode.
    EXPECT_EQ(applied.openLeftKeys, true);
    EXPECT_EQ(applied.twoHandsLeftSide(), LeftSide::keys);
  }
  // Two hands on in the common settings but turned off by the layout: the one-hand setter.
  {
    TesselSettings settings =
        withLayout({.twoHands = false, .sideContent = LeftSide::keys}, P::openLandscape);
    settings.twoHands = true;
    const TesselSettings applied = settings.effective(P::openLandscape);
    EXPECT_EQ(applied.twoHands, false);
    EXPECT_EQ(applied.sideContent, LeftSide::none);
    // The one-hand setter turns keys into none and must leave openLeftKeys alone, so the choice
    // made for two hands is still there when that mode returns.
    EXPECT_EQ(applied.openLeftKeys, settings.openLeftKeys);
  }
  // Two hands on in the common settings and not mentioned: the two-hands setter.
  {
    TesselSettings settings = withLayout({.sideContent = LeftSide::clips}, P::openPortrait);
    settings.twoHands = true;
    const TesselSettings applied = settings.effective(P::openPortrait);
    EXPECT_EQ(applied.twoHandsLeftSide(), LeftSide::clips);
    // Clips go to the two-hands column as well, where a true openLeftKeys would stand for keys.
    EXPECT_EQ(applied.openLeftKeys, false);
  }
}

TEST(SettingsPosture, EffectiveAppliesFullWidthSideBarAndQwerty) {
  const TesselSettings settings = withLayout({.fullWidth = true,
                                              .side = PanelSide::left,
                                              .bar = std::vector<BarItem>{},
                                              .qwerty = TwoHandsQwerty::wide,
                                              .fullAlphabet = true},
                                             P::openPortrait);
  // Starting from a copy and listing each change makes the comparison catch a field altered by
  // mistake. One side override sets both panelSide and twoHandsSide. An empty bar is still a set
  // bar, so it turns mic and showPaste off, and fullAlphabet changes none of the compared fields.
  TesselSettings expected = settings;
  expected.fullWidthOpen = true;
  expected.panelSide = PanelSide::left;
  expected.twoHandsSide = PanelSide::left;
  expected.mic = false;
  expected.showPaste = false;
  expected.barItems = std::vector<BarItem>{};
  expected.twoHandsQwerty = TwoHandsQwerty::wide;
  EXPECT_EQ(settings.effective(P::openPortrait), expected);

  const TesselSettings closed = withLayout({.fullWidth = true}, P::closed);
  EXPECT_EQ(closed.effective(P::closed).fullWidthClosed, true);
  // The single fullWidth override goes to the flag of the posture asked for; the flag for the open
  // postures keeps its value.
  EXPECT_EQ(closed.effective(P::closed).fullWidthOpen, closed.fullWidthOpen);

  const std::vector<BarItem> bar{{BarItem::Kind::paste, 1}};
  TesselSettings pasteOnly = withLayout({.bar = bar}, P::closed);
  // Both flags start opposite to what the bar calls for, so each has to be rewritten from the
  // bar's items for the checks to pass.
  pasteOnly.mic = true;
  pasteOnly.showPaste = false;
  const TesselSettings applied = pasteOnly.effective(P::closed);
  EXPECT_EQ(applied.mic, false);
  EXPECT_TRUE(applied.showPaste);
  EXPECT_EQ(applied.barItems, bar);

  // No bar in the layout: all three stay.
  const TesselSettings noBar = withLayout({.fullAlphabet = false}, P::closed);
  EXPECT_EQ(noBar.effective(P::closed), noBar);
}

TEST(SettingsPosture, SetPostureLayoutNeverStoresAnEmptyEntryOrDictionary) {
  TesselSettings settings;
  // Storing an empty layout amounts to erasing the entry, so on a fresh record it must not create
  // the dictionary.
  settings.setPostureLayout({}, P::closed);
  EXPECT_FALSE(settings.postureLayouts);
  settings.setPostureLayout({.keyScale = 1.1}, P::closed);
  settings.setPostureLayout({.twoHands = true}, P::openPortrait);
  EXPECT_EQ(settings.postureLayouts->size(), 2U);
  EXPECT_EQ(settings.postureLayout(P::openPortrait), (PostureLayout{.twoHands = true}));
  // Entries are keyed by the posture's name as text, not by the enum value.
  EXPECT_EQ(settings.postureLayouts->count("openPortrait"), 1U);
  settings.setPostureLayout({}, P::openPortrait);
  // Reading a posture that has no entry gives an empty layout, so callers need no separate check
  // for absence.
  EXPECT_EQ(settings.postureLayout(P::openPortrait), PostureLayout{});
  settings.setPostureLayout({}, P::closed);
  // Erasing the last entry removes the dictionary too, which lets a record whose overrides were
  // all cleared equal one that never had them.
  EXPECT_FALSE(settings.postureLayouts);
}

TEST(SettingsPosture, FlattenedSizeBakesTheSizeAndKeepsTheOtherOverrides) {
  TesselSettings settings =
      withLayout({.keyScale = 1.1, .fullWidth = true, .side = PanelSide::left}, P::closed);
  settings.panelSide = PanelSide::right;
  // Only keyScale, keyHeightScale and fullWidth move into the common fields. They must leave the
  // stored layout at the same time, or a later effective() would scale the size twice: 56 to 61.6,
  // then to 67.76.
  const TesselSettings flat = settings.flattenedSize(P::closed);
  expectMetricsNear(flat.metrics, {61.6, 79.2, 53.9, 6.6});
  EXPECT_EQ(flat.landscapeMetrics, settings.effective(P::closed).landscapeMetrics);
  EXPECT_EQ(flat.fullWidthClosed, true);
  EXPECT_EQ(flat.postureLayout(P::closed), (PostureLayout{.side = PanelSide::left}));
  EXPECT_EQ(flat.panelSide, PanelSide::right); // the receiver's, not the posture's

  const TesselSettings sizeOnly = withLayout({.keyHeightScale = 1.1}, P::openLandscape);
  const TesselSettings flatSize = sizeOnly.flattenedSize(P::openLandscape);
  // The size was this layout's only content, so nothing remains to store and the dictionary goes
  // as well.
  EXPECT_FALSE(flatSize.postureLayouts);
  EXPECT_EQ(flatSize.fullWidthOpen, false);
}

TEST(SettingsPosture, SizeSavedStoresTheRoundedRatiosAsTheOverride) {
  // Overrides are ratios of edited to earlier size, rounded to four decimals and clamped: 387.2 /
  // 352 = 1.1, 1.23456 becomes 1.2346, and 1.3 becomes 1.25. The height ratio is left out when it
  // follows the width, but a width-only edit has to store 1.0, since an absent height would
  // resolve to 1.1. An unchanged size stores neither.
  const struct {
    const char* name;
    KeyMetrics edited;
    std::optional<double> keyScale;
    std::optional<double> keyHeightScale;
  } cases[] = {
      {"352 to 387.2", base.scaled(1.1), 1.1, std::nullopt},
      {"width only", base.scaled(1.1, 1.0), 1.1, 1.0},
      {"1.23456", base.scaled(1.23456), 1.2346, std::nullopt},
      {"1.3", base.scaled(1.3), 1.25, std::nullopt},
      {"0.5", base.scaled(0.5, 1), 0.75, 1.0},
      {"unchanged", base, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TesselSettings before;
    before.metrics = base;
    TesselSettings after = before;
    after.metrics = c.edited;
    after.preset = Preset::custom;
    const TesselSettings saved = before.sizeSaved(after, P::openPortrait, false);
    // The edit ends up in the override alone: the common metrics and preset return to their
    // earlier values, so other postures keep their size.
    EXPECT_EQ(saved.metrics, base);
    EXPECT_EQ(saved.landscapeMetrics, before.landscapeMetrics);
    EXPECT_EQ(saved.preset, Preset::iphone18pro);
    const PostureLayout layout = saved.postureLayout(P::openPortrait);
    EXPECT_EQ(layout.keyScale, c.keyScale);
    EXPECT_EQ(layout.keyHeightScale, c.keyHeightScale);
  }

  // Landscape compares the landscape metrics; a changed margin keeps the edited preset.
  TesselSettings before;
  TesselSettings after = before;
  after.landscapeMetrics = before.landscapeMetrics->scaled(0.8);
  after.rightMargin = 10;
  after.preset = Preset::custom;
  // This override exists only in the edited record, so the result must take its layouts from there
  // and add the scale to them.
  after.setPostureLayout({.side = PanelSide::left}, P::openLandscape);
  const TesselSettings saved = before.sizeSaved(after, P::openLandscape, true);
  EXPECT_EQ(saved.preset, Preset::custom);
  EXPECT_EQ(saved.rightMargin, 10);
  EXPECT_EQ(saved.landscapeMetrics, before.landscapeMetrics);
  EXPECT_EQ(saved.postureLayout(P::openLandscape),
            (PostureLayout{.keyScale = 0.8, .side = PanelSide::left}));
}

TEST(SettingsPosture, SizeSavedFullWidthFollowsTheThreeWayRule) {
  // An override already stored takes the edited value, with absent read as false, even when the
  // flag did not change. Without one, an override is stored only if the flag changed, again with
  // absent read as false: absent to false stores nothing, while true to absent stores false.
  const struct {
    const char* name;
    std::optional<bool> layoutFullWidth; // the stored override before the edit
    std::optional<bool> before;          // fullWidthClosed before the edit
    std::optional<bool> after;           // fullWidthClosed after the edit
    std::optional<bool> expected;        // the override stored
    bool restored;                       // fullWidthClosed in the result
  } cases[] = {
      {"override kept, same", false, true, true, true, true},
      {"override kept, off", true, true, std::nullopt, false, true},
      {"absent to on", std::nullopt, std::nullopt, true, true, false},
      {"absent to off", std::nullopt, std::nullopt, false, std::nullopt, false},
      {"absent stays", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
      {"changed", std::nullopt, true, false, false, true},
      {"changed, absent is false", std::nullopt, true, std::nullopt, false, true},
      {"same", std::nullopt, false, false, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TesselSettings before;
    before.fullWidthClosed = c.before;
    // An absent override makes the layout empty, so those cases start with no entry for the
    // posture.
    before.setPostureLayout({.fullWidth = c.layoutFullWidth}, P::closed);
    TesselSettings after = before;
    after.fullWidthClosed = c.after;
    const TesselSettings saved = before.sizeSaved(after, P::closed, false);
    EXPECT_EQ(saved.postureLayout(P::closed).fullWidth, c.expected);
    // The common flag goes back to its value before the edit, and an absent one comes back as an
    // explicit false.
    EXPECT_EQ(saved.fullWidthClosed, c.restored);
  }
}

TEST(SettingsPosture, ResolvedLayoutWritesOutEveryChoice) {
  TesselSettings settings;
  settings.spareEmoji = false;
  // Each member is filled from the common settings when the layout does not set it. The bar is the
  // exception seen here: it stays unset.
  EXPECT_EQ(settings.resolvedLayout(P::closed), (PostureLayout{.keyScale = 1.0,
                                                               .keyHeightScale = 1.0,
                                                               .fullWidth = false,
                                                               .side = PanelSide::right,
                                                               .twoHands = false,
                                                               .sideContent = LeftSide::none,
                                                               .qwerty = TwoHandsQwerty::each}));

  const std::vector<BarItem> bar{{BarItem::Kind::mic, 0.5}};
  settings.twoHandsSide = PanelSide::left;
  settings.setPostureLayout({.keyScale = 2.0,
                             .twoHands = true,
                             .bar = bar,
                             .qwerty = TwoHandsQwerty::split,
                             .fullAlphabet = true},
                            P::openPortrait);
  // Resolving does not clamp, so 2.0 stays 2.0 and the height copies it; the limit applies in
  // effective(). The side comes from twoHandsSide because the layout turns two hands on, and
  // fullAlphabet is not carried into the result.
  EXPECT_EQ(settings.resolvedLayout(P::openPortrait),
            (PostureLayout{.keyScale = 2.0,
                           .keyHeightScale = 2.0,
                           .fullWidth = false,
                           .side = PanelSide::left,
                           .twoHands = true,
                           .sideContent = LeftSide::keys,
                           .bar = bar,
                           .qwerty = TwoHandsQwerty::split}));
  // The same layout closed: two hands do not apply.
  settings.setPostureLayout(settings.postureLayout(P::openPortrait), P::closed);
  const PostureLayout closed = settings.resolvedLayout(P::closed);
  EXPECT_EQ(closed.twoHands, false);
  // With two hands out of play the side is read from panelSide, although twoHandsSide is still
  // left.
  EXPECT_EQ(closed.side, PanelSide::right);
}

TEST(SettingsPosture, AStoredLayoutWithAnUnknownSideKeepsItsOtherMembers) {
  // Cuts the closing brace off an encoded default record and appends a raw member, because a side
  // of "up" cannot be produced by encoding a PanelSide.
  const auto settings = decodeJson<TesselSettings>(
      encodeJson(TesselSettings{})->substr(0, encodeJson(TesselSettings{})->size() - 1) +
      R"(,"postureLayouts":{"closed":{"side":"up","keyScale":1.1,"twoHands":true}}})");
  ASSERT_TRUE(settings);
  // The unknown side reads as unset; it costs neither the rest of the layout nor the whole record.
  EXPECT_EQ(settings->postureLayout(P::closed), (PostureLayout{.keyScale = 1.1, .twoHands = true}));
}

} // namespace
} // namespace tessel
