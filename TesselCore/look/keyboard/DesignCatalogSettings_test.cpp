/*
 * Checks how the catalogue combines fixed designs with those made from a settings record. One test
 * looks at the order and identity of the categories, one at what a snapshot takes from the
 * settings, and one at the lookup by id. The records are filled with values that differ between
 * postures, or with ids that clash, so that reading the wrong source gives a visibly wrong result.
 */
#include "TesselCore/look/keyboard/DesignCatalogSettings.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// The charcoal style and the left side set a saved design apart from the current keyboard of a
// default record. The note and the look are left unset.
GalleryDesign saved(std::string id, std::string name) {
  return GalleryDesign{.id = std::move(id),
                       .name = std::move(name),
                       .category = "mine",
                       .theme = KeyTheme{.style = KeyStyle::charcoal},
                       .layout = GalleryLayout{.side = PanelSide::left}};
}

TEST(DesignCatalogSettings, ThirteenCategoriesWithTheUsersLast) {
  TesselSettings settings;
  // The stored look must be absent at the start, because the check on the current design below
  // expects the standard look to be filled in for it.
  ASSERT_FALSE(settings.look);
  // Both rounds share one record, so the round without saved designs has to come first.
  for (const bool withSaved : {false, true}) {
    SCOPED_TRACE(withSaved);
    if (withSaved) {
      settings.myDesigns = {saved("mine.a", "A"), saved("mine.b", "B")};
    }
    const auto categories = DesignCatalog::categories(settings);
    ASSERT_EQ(categories.size(), 13u);
    // The twelve fixed categories are the built ones themselves, in order, not copies.
    const auto& fixed = DesignCatalog::fixed();
    ASSERT_EQ(fixed.size(), 12u);
    for (std::size_t index = 0; index < fixed.size(); ++index) {
      EXPECT_EQ(&categories[index], &fixed[index]);
    }

    // Index 12 is the first one past the fixed categories, so the subscript returns the member
    // mine itself, as the address comparison confirms.
    const GalleryCategory& mine = categories[12];
    EXPECT_EQ(&mine, &categories.mine);
    EXPECT_EQ(mine, DesignCatalog::mine(settings));
    EXPECT_EQ(mine.id, "mine");
    EXPECT_EQ(mine.name, "マイキーボード");
    EXPECT_EQ(mine.signatureID, "mine.current");
    ASSERT_EQ(mine.designs.size(), withSaved ? 3u : 1u);
    const GalleryDesign& current = mine.designs.front();
    EXPECT_EQ(current.id, "mine.current");
    EXPECT_EQ(current.name, "いまのキーボード");
    EXPECT_EQ(current.note, "いま使っている見た目と形");
    EXPECT_EQ(current.category, "mine");
    EXPECT_EQ(current.look, KeyLook::standard());
    // The signature must resolve to the current keyboard even when saved designs follow it.
    EXPECT_EQ(mine.signature(), current);
    if (withSaved) {
      EXPECT_EQ(mine.designs[1], settings.myDesigns->at(0));
      EXPECT_EQ(mine.designs[2], settings.myDesigns->at(1));
    }
  }
}

TEST(DesignCatalogSettings, SnapshotTakesThemeLookAndClosedLayout) {
  TesselSettings settings;
  // No stored theme: the default palette look is in force.
  EXPECT_EQ(DesignCatalog::snapshot(settings, "x", "n", "m").theme, KeyTheme::defaultLook());

  settings.setKeyTheme(std::nullopt); // a plain standard theme, read back as absent
  settings.look = KeyLook{.background = "18pro.glacier", .face = KeyFace::mincho};
  // Two hands, the bar and the QWERTY arrangement are set here although a snapshot leaves them
  // out. The other fields must all reappear in the expected design below.
  settings.setPostureLayout(PostureLayout{.keyScale = 0.9,
                                          .keyHeightScale = 1.1,
                                          .fullWidth = true,
                                          .side = PanelSide::left,
                                          .twoHands = true,
                                          .sideContent = LeftSide::clips,
                                          .bar = std::vector{BarItem{}},
                                          .qwerty = TwoHandsQwerty::split,
                                          .fullAlphabet = false},
                            BuilderPosture::closed);
  // This layout puts the panel on the opposite side, so a snapshot that read the open portrait
  // posture would give right instead of left.
  settings.setPostureLayout(PostureLayout{.side = PanelSide::right, .twoHands = true},
                            BuilderPosture::openPortrait);
  EXPECT_EQ(DesignCatalog::snapshot(settings, "mine.x", "名前", "説明"),
            (GalleryDesign{.id = "mine.x",
                           .name = "名前",
                           .note = "説明",
                           .category = "mine",
                           .theme = KeyTheme{},
                           .layout = GalleryLayout{.side = PanelSide::left,
                                                   .keyScale = 0.9,
                                                   .keyHeightScale = 1.1,
                                                   .sideContent = LeftSide::clips,
                                                   .fullAlphabet = false,
                                                   .fullWidth = true},
                           .look = settings.look}));

  settings.theme = KeyTheme{.style = KeyStyle::glass, .plate = "#112233"};
  EXPECT_EQ(DesignCatalog::snapshot(settings, "x", "n", "m").theme, settings.theme);
}

TEST(DesignCatalogSettings, LookupSearchesFixedThenMineButNotTheHandMadeLists) {
  TesselSettings settings;
  settings.look = KeyLook{.face = KeyFace::heavy};
  // This saved design reuses the id of the very first fixed design. The lookup must return the
  // fixed one, so the saved design cannot be reached by its id.
  const GalleryDesign twin = saved("fill-obake", "同じ id");
  const GalleryDesign own = saved("mine.1", "わたしの");
  // Two saved designs share the id "mine.1", and the one stored first has to win.
  settings.myDesigns = {twin, own, saved("mine.1", "second with the same id")};

  const auto current = DesignCatalog::design("mine.current", settings);
  ASSERT_TRUE(current);
  EXPECT_EQ(*current, DesignCatalog::mine(settings).designs.front());
  EXPECT_EQ(current->look, settings.look);

  EXPECT_EQ(DesignCatalog::design("fill-obake", settings), DesignCatalog::fixed()[0].designs[0]);
  EXPECT_EQ(DesignCatalog::design("mine.1", settings), own);
  // The very last fixed design shows that the search runs through all the fixed categories and
  // does not stop after the first.
  const GalleryDesign& lastFixed = DesignCatalog::fixed().back().designs.back();
  EXPECT_EQ(DesignCatalog::design(lastFixed.id, settings), lastFixed);

  // The first two ids have the dotted form of the hand-made lists, which the lookup leaves out.
  // "FILL-OBAKE" differs from an existing id only in case, so the comparison has to be
  // case-sensitive.
  for (const char* absent :
       {"simple.standard", "classic.neon.cyan", "", "fill-none", "FILL-OBAKE"}) {
    SCOPED_TRACE(absent);
    EXPECT_FALSE(DesignCatalog::design(absent, settings));
  }
}

} // namespace
} // namespace tessel
