/*
 * Checks applying, undoing, saving and removing gallery designs by comparing whole states, not
 * single members. The tests of applying fill a record, run one or more operations and compare
 * look, theme, layouts and gallery state with a full expected value, so an unintended change to
 * one of them fails too. The state ties the operations together: previous is what an undo returns
 * to, base is what the next design of a run is laid over, and appliedLayouts tells whether the run
 * still goes on. The saved list is separate, and changing it must leave these fields as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/look/DesignCatalog.h"
#include "TesselCore/settings/TesselSettings.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {

// The four settings fields the gallery works on, compared and printed as one.
struct GalleryFields {
  std::optional<KeyLook> look;
  std::optional<KeyTheme> theme;
  std::optional<PostureLayouts> postureLayouts;
  std::optional<GalleryState> gallery;

  bool operator==(const GalleryFields&) const = default;
};

// A member added to GalleryFields needs a line here too: the defaulted == would compare it, but
// this list would not name it.
template <>
inline constexpr auto jsonFields<GalleryFields> = std::tuple{
    field("look", &GalleryFields::look),
    field("theme", &GalleryFields::theme),
    field("postureLayouts", &GalleryFields::postureLayouts),
    field("gallery", &GalleryFields::gallery),
};

namespace {

GalleryFields fieldsOf(const TesselSettings& settings) {
  return {settings.look, settings.theme, settings.postureLayouts, settings.gallery};
}

GallerySnapshot snapshotOf(const TesselSettings& settings) {
  return {settings.look, settings.theme, settings.postureLayouts};
}

// Has both a key colour and a face, so a test can see the colour dropped and the face kept.
const KeyLook startLook{.key = "18pro.burgundy", .face = KeyFace::mincho};
const KeyLook minchoOnly{.face = KeyFace::mincho};
const KeyTheme startTheme{.palette = "sakura", .draw = DrawStyle::glass};
const KeyTheme themeA{.palette = "yoichi", .draw = DrawStyle::glow};
const KeyTheme themeB{.style = KeyStyle::smoke, .plate = "#1740FF"};

// A design with a layout: the glow design of the palette yoichi, moving the panel left.
const GalleryDesign designA{.id = "glow-yoichi",
                            .name = "よいち",
                            .category = "glow",
                            .theme = themeA,
                            .layout = GalleryLayout{.side = PanelSide::left}};
// A design without a layout.
const GalleryDesign designB{
    .id = "classic.cool.smoke", .name = "黒いガラス", .category = "classic", .theme = themeB};

// Open portrait has no entry, so an added one would show, and the 0.9 shows whether a change of
// side keeps the rest of the closed layout.
const PostureLayouts startLayouts{{"closed", {.keyScale = 0.9}},
                                  {"openLandscape", {.side = PanelSide::left}}};
// startLayouts after designA.
const PostureLayouts layoutsA{{"closed", {.keyScale = 0.9, .side = PanelSide::left}},
                              {"openLandscape", {.side = PanelSide::left}}};

TesselSettings start() {
  TesselSettings settings;
  settings.look = startLook;
  settings.theme = startTheme;
  settings.postureLayouts = startLayouts;
  return settings;
}

const GallerySnapshot startSnapshot{startLook, startTheme, startLayouts};
// The state between designA and designB, which the second application must keep as previous.
const GallerySnapshot afterASnapshot{minchoOnly, themeA, layoutsA};

TEST(SettingsGallery, FirstApplicationAndItsUndo) {
  TesselSettings settings = start();
  EXPECT_FALSE(settings.canUndoDesign());
  EXPECT_FALSE(settings.undoDesign());
  EXPECT_EQ(fieldsOf(settings), fieldsOf(start()));

  settings.applyDesign(designA);
  // With no run going on, the state on entry serves as both previous and base. The closed layout
  // gains the side and keeps its 0.9.
  EXPECT_EQ(fieldsOf(settings), (GalleryFields{minchoOnly, themeA, layoutsA,
                                               GalleryState{.previous = startSnapshot,
                                                            .base = startSnapshot,
                                                            .appliedLayouts = layoutsA,
                                                            .appliedID = "glow-yoichi"}}));
  EXPECT_TRUE(settings.canUndoDesign());
  EXPECT_EQ(settings.appliedDesignID(), "glow-yoichi");

  EXPECT_TRUE(settings.undoDesign());
  // The restored snapshot equals the base, so undoDesign drops the gallery state altogether; the
  // comparison with start() covers that as well.
  EXPECT_EQ(fieldsOf(settings), fieldsOf(start()));
  EXPECT_FALSE(settings.canUndoDesign());
  EXPECT_EQ(settings.appliedDesignID(), std::nullopt);
  EXPECT_FALSE(settings.undoDesign());
  EXPECT_EQ(fieldsOf(settings), fieldsOf(start()));
}

TEST(SettingsGallery, SecondDesignOfARunIsLaidOverTheBase) {
  TesselSettings settings = start();
  settings.applyDesign(designA);
  // The layouts still equal appliedLayouts, so applyDesign first puts startLayouts back, and
  // designB, having no layout, adds nothing to them. Previous is the state on entry, so an undo
  // leads back to designA, not to the start.
  settings.applyDesign(designB);
  // A's side is gone; the face the user had still carries over.
  EXPECT_EQ(fieldsOf(settings), (GalleryFields{minchoOnly, themeB, startLayouts,
                                               GalleryState{.previous = afterASnapshot,
                                                            .base = startSnapshot,
                                                            .appliedLayouts = startLayouts,
                                                            .appliedID = designB.id}}));
  EXPECT_EQ(settings.appliedDesignID(), designB.id);

  // The face carried over is the one on entry (set by the run's first design), not the base's.
  TesselSettings heavy = start();
  // The theme's face makes the look after this design heavy while the base still holds mincho, so
  // the result for designB tells which of the two was carried over.
  GalleryDesign heavyA = designA;
  heavyA.theme.face = KeyFace::heavy;
  heavy.applyDesign(heavyA);
  heavy.applyDesign(designB);
  EXPECT_EQ(heavy.look, (KeyLook{.face = KeyFace::heavy}));
  EXPECT_EQ(heavy.postureLayouts, startLayouts);
}

TEST(SettingsGallery, ALayoutChangeEndsTheRunButALookChangeDoesNot) {
  TesselSettings settings = start();
  settings.applyDesign(designA);
  // The new open portrait entry makes the layouts differ from appliedLayouts, so designB starts a
  // new run: the state just before it becomes both previous and base, and the left side from
  // designA stays as part of that base.
  settings.setPostureLayout(PostureLayout{.twoHands = true}, BuilderPosture::openPortrait);
  PostureLayouts changed = layoutsA;
  changed["openPortrait"] = PostureLayout{.twoHands = true};
  const GallerySnapshot beforeB{minchoOnly, themeA, changed};
  settings.applyDesign(designB);
  EXPECT_EQ(fieldsOf(settings), (GalleryFields{minchoOnly, themeB, changed,
                                               GalleryState{.previous = beforeB,
                                                            .base = beforeB,
                                                            .appliedLayouts = changed,
                                                            .appliedID = designB.id}}));

  TesselSettings restyled = start();
  restyled.applyDesign(designA);
  // Only the layouts decide whether a run goes on, so these two changes do not end it. The heavy
  // face set here is carried over as the face on entry, while the base remains startSnapshot.
  restyled.look = KeyLook{.face = KeyFace::heavy};
  restyled.theme = themeB;
  restyled.applyDesign(designB);
  EXPECT_EQ(fieldsOf(restyled),
            (GalleryFields{KeyLook{.face = KeyFace::heavy}, themeB, startLayouts,
                           GalleryState{.previous = GallerySnapshot{KeyLook{.face = KeyFace::heavy},
                                                                    themeB, layoutsA},
                                        .base = startSnapshot,
                                        .appliedLayouts = startLayouts,
                                        .appliedID = designB.id}}));
}

TEST(SettingsGallery, UndoAfterTwoApplicationsKeepsTheRun) {
  TesselSettings settings = start();
  settings.applyDesign(designA);
  settings.applyDesign(designB);
  const GalleryFields afterB = fieldsOf(settings);

  // The restored state is the one after designA, which is not the base, so a gallery state remains
  // with the base and the restored layouts but no previous and no applied id. That makes undo one
  // step deep: a second one returns false.
  EXPECT_TRUE(settings.undoDesign());
  EXPECT_EQ(fieldsOf(settings),
            (GalleryFields{minchoOnly, themeA, layoutsA,
                           GalleryState{.base = startSnapshot, .appliedLayouts = layoutsA}}));
  EXPECT_FALSE(settings.canUndoDesign());
  EXPECT_EQ(settings.appliedDesignID(), std::nullopt);
  EXPECT_FALSE(settings.undoDesign());

  // The layouts are those the undo left, so B is again laid over the run's base.
  settings.applyDesign(designB);
  // Entry is again the state after designA, so even previous comes out the same as the first time.
  EXPECT_EQ(fieldsOf(settings), afterB);
}

TEST(SettingsGallery, OpenOnlyAndTwoHandsFalseLayouts) {
  const PostureLayouts layouts{{"closed", {.keyScale = 0.9, .twoHands = true}},
                               {"openPortrait", {.keyScale = 1.1}},
                               {"openLandscape", {.side = PanelSide::left}}};
  // Two hands true takes the openOnly branch, so the side lands on open portrait and closed stays
  // untouched. With false the side goes to closed, which keeps its own two hands setting, and a
  // second write changes only twoHands on open portrait, keeping its 1.1.
  const struct {
    const char* what;
    GalleryLayout layout;
    PostureLayouts expected;
  } cases[] = {
      {"two hands true changes only the open portrait layout",
       GalleryLayout{.side = PanelSide::left, .twoHands = true},
       {{"closed", {.keyScale = 0.9, .twoHands = true}},
        {"openPortrait", {.keyScale = 1.1, .side = PanelSide::left, .twoHands = true}},
        {"openLandscape", {.side = PanelSide::left}}}},
      {"two hands false sets the closed side and turns open portrait two hands off",
       GalleryLayout{.side = PanelSide::left, .twoHands = false},
       {{"closed", {.keyScale = 0.9, .side = PanelSide::left, .twoHands = true}},
        {"openPortrait", {.keyScale = 1.1, .twoHands = false}},
        {"openLandscape", {.side = PanelSide::left}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesselSettings settings;
    settings.postureLayouts = layouts;
    const GallerySnapshot entry = snapshotOf(settings);
    settings.applyDesign(GalleryDesign{.id = "mine.1", .theme = themeB, .layout = c.layout});
    EXPECT_EQ(fieldsOf(settings), (GalleryFields{std::nullopt, themeB, c.expected,
                                                 GalleryState{.previous = entry,
                                                              .base = entry,
                                                              .appliedLayouts = c.expected,
                                                              .appliedID = "mine.1"}}));
  }
}

TEST(SettingsGallery, ScalesAreClampedAndTheHeightKeepsItsScale) {
  // A height without a value of its own follows the width, so the old height is written out when
  // the width changes. In the first row 1.3 is cut to 1.25 and the height stays 1.0; in the second
  // the width 1.0 is stored as absent and the height keeps the 0.9 it had through the width.
  const struct {
    const char* what;
    std::optional<PostureLayouts> before;
    GalleryLayout layout;
    PostureLayouts expected;
  } cases[] = {
      {"width 1.3 over no layout",
       std::nullopt,
       GalleryLayout{.keyScale = 1.3},
       {{"closed", {.keyScale = 1.25, .keyHeightScale = 1.0}}}},
      {"width 1 over 0.9",
       PostureLayouts{{"closed", {.keyScale = 0.9}}},
       GalleryLayout{.keyScale = 1.0},
       {{"closed", {.keyHeightScale = 0.9}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesselSettings settings;
    settings.postureLayouts = c.before;
    const GallerySnapshot entry = snapshotOf(settings);
    settings.applyDesign(GalleryDesign{.id = "mine.2", .theme = themeA, .layout = c.layout});
    EXPECT_EQ(fieldsOf(settings), (GalleryFields{std::nullopt, themeA, c.expected,
                                                 GalleryState{.previous = entry,
                                                              .base = entry,
                                                              .appliedLayouts = c.expected,
                                                              .appliedID = "mine.2"}}));
  }
}

TEST(SettingsGallery, OnlyTheFaceCarriesOverToADesignWithoutOne) {
  const KeyLook coloured{
      .background = "duo.starwhite", .key = "18pro.burgundy", .face = KeyFace::mincho};
  // The face carries over only if the design has no look and its theme no face. In the fourth row
  // the design's look counts although it names no face, so mincho is lost; in the last a standard
  // look counts too, and applyDesign then stores it as absent.
  const struct {
    const char* what;
    std::optional<KeyLook> before;
    GalleryDesign design;
    std::optional<KeyLook> expected;
  } cases[] = {
      {"colours dropped, face kept", coloured, GalleryDesign{.id = "d", .theme = themeA},
       minchoOnly},
      {"no look stays no look", std::nullopt, GalleryDesign{.id = "d", .theme = themeA},
       std::nullopt},
      {"the theme's face wins", coloured,
       GalleryDesign{.id = "d", .theme = KeyTheme{.face = KeyFace::kakuGothic}},
       KeyLook{.face = KeyFace::kakuGothic}},
      {"the design's own look is taken as it is", coloured,
       GalleryDesign{.id = "d", .theme = themeA, .look = KeyLook{.key = "duo.nightsky"}},
       KeyLook{.key = "duo.nightsky"}},
      {"a design's standard look stores none", coloured,
       GalleryDesign{.id = "d", .theme = themeA, .look = KeyLook::standard()}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesselSettings settings;
    settings.look = c.before;
    const GallerySnapshot entry = snapshotOf(settings);
    settings.applyDesign(c.design);
    EXPECT_EQ(fieldsOf(settings),
              (GalleryFields{c.expected, c.design.theme, std::nullopt,
                             GalleryState{.previous = entry, .base = entry, .appliedID = "d"}}));
  }
}

TEST(SettingsGallery, StandardDesignResetsLookAndTheme) {
  const GalleryDesign& standard = DesignCatalog::simple().front();
  ASSERT_EQ(standard.id, "simple.standard");
  // Same id but its own theme and look: the id alone decides, and the reset comes after both were
  // assigned.
  const GalleryDesign lookalike{.id = "simple.standard",
                                .theme = KeyTheme{.style = KeyStyle::glass, .face = KeyFace::heavy},
                                .look = KeyLook{.key = "duo.nightsky"}};
  for (const GalleryDesign* design : {&standard, &lookalike}) {
    SCOPED_TRACE(testing::PrintToString(*design));
    TesselSettings settings = start();
    settings.applyDesign(*design);
    // Even the mincho face of startLook is not kept, as the whole look is cleared.
    EXPECT_EQ(fieldsOf(settings), (GalleryFields{std::nullopt, KeyTheme{}, startLayouts,
                                                 GalleryState{.previous = startSnapshot,
                                                              .base = startSnapshot,
                                                              .appliedLayouts = startLayouts,
                                                              .appliedID = "simple.standard"}}));
  }
}

TEST(SettingsGallery, SavedDesignsAreNewestFirstAndAtMostTwenty) {
  TesselSettings settings = start();
  settings.applyDesign(designA);
  const GalleryFields applied = fieldsOf(settings);

  settings.addMyDesign(designA);
  settings.addMyDesign(designB);
  GalleryDesign renamedA = designA;
  renamedA.name = "よいち 2";
  // The list was B, A. The older entry with this id is erased before the new one goes to the
  // front, giving A, B rather than a third entry.
  settings.addMyDesign(renamedA);
  ASSERT_TRUE(settings.myDesigns);
  ASSERT_EQ(settings.myDesigns->size(), 2u);
  EXPECT_EQ(settings.myDesigns->at(0).name, "よいち 2");
  EXPECT_EQ(settings.myDesigns->at(0).category, "mine");
  EXPECT_EQ(settings.myDesigns->at(0).layout, designA.layout);
  EXPECT_EQ(settings.myDesigns->at(1).id, designB.id);
  EXPECT_EQ(settings.myDesigns->at(1).category, "mine");

  // Removing the applied design leaves the gallery state alone.
  settings.removeMyDesign("glow-yoichi");
  settings.removeMyDesign(designB.id);
  EXPECT_EQ(settings.myDesigns, std::nullopt);
  EXPECT_EQ(fieldsOf(settings), applied);

  // Fills the list to the limit with d0 to d19; one more at the front makes 21, and the cut takes
  // the last, d19, so d18 ends the list.
  std::vector<GalleryDesign> full;
  for (int index = 0; index < TesselSettings::myDesignLimit; ++index) {
    full.push_back(GalleryDesign{.id = "d" + std::to_string(index), .category = "mine"});
  }
  settings.myDesigns = full;
  settings.addMyDesign(GalleryDesign{.id = "new", .category = "fill"});
  ASSERT_EQ(settings.myDesigns->size(), 20u);
  EXPECT_EQ(settings.myDesigns->front(), (GalleryDesign{.id = "new", .category = "mine"}));
  EXPECT_EQ(settings.myDesigns->back().id, "d18");
  EXPECT_EQ(fieldsOf(settings), applied);
}

TEST(SettingsGallery, RemovingKeepsTheRestAndNeverLeavesAnEmptyList) {
  const GalleryDesign one{.id = "one", .category = "mine"};
  const GalleryDesign two{.id = "two", .category = "mine"};
  // Every entry with the id goes, so the row with one twice leaves only two. An empty list turns
  // absent although nothing matched.
  const struct {
    const char* what;
    std::optional<std::vector<GalleryDesign>> before;
    const char* id;
    std::optional<std::vector<GalleryDesign>> expected;
  } cases[] = {
      {"the only design", std::vector{one}, "one", std::nullopt},
      {"one of several", std::vector{one, two, one}, "one", std::vector{two}},
      {"an unknown id", std::vector{one, two}, "three", std::vector{one, two}},
      {"from no list", std::nullopt, "one", std::nullopt},
      {"from an empty list", std::vector<GalleryDesign>{}, "one", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesselSettings settings = start();
    settings.myDesigns = c.before;
    settings.removeMyDesign(c.id);
    EXPECT_EQ(settings.myDesigns, c.expected);
    EXPECT_EQ(fieldsOf(settings), fieldsOf(start()));
  }
}

TEST(SettingsGallery, RemovingByTheIdOfASavedDesignItself) {
  // The id handed in may be a view of a saved design's own id, which the removal moves over.
  for (const std::string id : {"one", "mine.a saved design with a long id"}) {
    SCOPED_TRACE(id);
    const GalleryDesign doomed{.id = id, .category = "mine"};
    const GalleryDesign kept{.id = "kept", .category = "mine"};
    TesselSettings settings;
    // Erasing moves kept into the first slot, whose id the argument views, while the third entry
    // still has to be compared; it matches doomed only because removeMyDesign works on a copy of
    // the id.
    settings.myDesigns = std::vector{doomed, kept, doomed, kept};
    settings.removeMyDesign(settings.myDesigns->front().id);
    EXPECT_EQ(settings.myDesigns, (std::vector{kept, kept}));
  }
}

} // namespace
} // namespace tessel
