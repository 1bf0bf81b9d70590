/*
 * Checks how the stored look and theme read back and how older records move onto palette looks.
 * The first tests cover the getters and setters, where an absent theme and a plain standard one
 * mean different things. Most migration tests build version 7 records with version7(), run
 * migrate() and compare the result with an expected value, so that a field changed by mistake
 * fails as well. The last test also calls moveToPalette() directly to see that the version stays
 * as it was.
 */
#include <gtest/gtest.h>

#include "TesselCore/settings/FullSettings_test.h"
#include "TesselCore/settings/TesselSettings.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TEST(SettingsLook, KeyLookReadsTheStandardLookWhenNoneIsStored) {
  TesselSettings settings;
  EXPECT_EQ(settings.look, std::nullopt);
  EXPECT_EQ(settings.keyLook(), KeyLook::standard());
  settings.look = KeyLook{.key = "17.sage", .face = KeyFace::heavy};
  EXPECT_EQ(settings.keyLook(), *settings.look);
}

TEST(SettingsLook, KeyThemeReadsByWhatIsStored) {
  const KeyTheme glass{.style = KeyStyle::glass};
  const KeyTheme palette = KeyTheme::forPalette("yoichi", DrawStyle::glow);
  // An accent alone still counts as plain standard, so it reads as no theme even though it is
  // stored, while a plate colour makes the theme count. Only a stored plain standard theme uses
  // the standard look; with none stored the default look is read.
  const struct {
    const char* what;
    std::optional<KeyTheme> stored;
    std::optional<KeyTheme> read;
    bool standardLook;
  } cases[] = {
      {"none stored", std::nullopt, KeyTheme::defaultLook(), false},
      {"palette look", palette, palette, false},
      {"plain standard", KeyTheme{}, std::nullopt, true},
      {"accent only", KeyTheme{.accent = "#FF8000"}, std::nullopt, true},
      {"style theme", glass, glass, false},
      {"standard with a plate", KeyTheme{.plate = "#000000"}, KeyTheme{.plate = "#000000"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesselSettings settings;
    // Written straight to the field, since setKeyTheme() would turn the absent case into a plain
    // standard theme.
    settings.theme = c.stored;
    EXPECT_EQ(settings.keyTheme(), c.read);
    EXPECT_EQ(settings.usesStandardLook(), c.standardLook);
  }
}

TEST(SettingsLook, WritingNoThemeStoresAPlainStandardOne) {
  TesselSettings settings;
  settings.setKeyTheme(std::nullopt);
  EXPECT_EQ(settings.theme, KeyTheme{});
  EXPECT_EQ(settings.keyTheme(), std::nullopt);
  EXPECT_TRUE(settings.usesStandardLook());

  const KeyTheme charcoal{.style = KeyStyle::charcoal, .accent = "#EAF20C"};
  settings.setKeyTheme(charcoal);
  EXPECT_EQ(settings.theme, charcoal);
  EXPECT_EQ(settings.keyTheme(), charcoal);
  EXPECT_FALSE(settings.usesStandardLook());
}

TEST(SettingsLook, WritingTheLookDropsTheThemesOverridesOfWhatChanged) {
  // Plate, enter, label and accent colours are all set, so the expected themes show exactly which
  // ones a look change clears.
  const KeyTheme theme{.style = KeyStyle::porcelain,
                       .plate = "#112233",
                       .enter = "#F77E39",
                       .text = "#FFFFFF",
                       .enterText = "#000000",
                       .accent = "#EAF20C"};
  TesselSettings settings;
  settings.theme = theme;

  // Read, change, write back: text auto -> white clears both labels, enter and accent stay.
  KeyLook look = settings.keyLook();
  look.text = KeyTextColor::white;
  // setKeyLook() compares the look stored so far with this one, and only the text differs.
  settings.setKeyLook(look);
  EXPECT_EQ(settings.look, (KeyLook{.text = KeyTextColor::white}));
  EXPECT_EQ(settings.theme, (KeyTheme{.style = KeyStyle::porcelain,
                                      .plate = "#112233",
                                      .enter = "#F77E39",
                                      .accent = "#EAF20C"}));

  // A face change clears nothing.
  const auto before = settings.theme;
  // The white text stays in look, so between the two writes only the face differs.
  look.face = KeyFace::maruGothic;
  settings.setKeyLook(look);
  EXPECT_EQ(settings.theme, before);

  // Back to the standard look: stored absent; the text change back to auto clears nothing more.
  settings.setKeyLook(KeyLook::standard());
  EXPECT_EQ(settings.look, std::nullopt);
  EXPECT_EQ(settings.theme, before);

  // With no theme stored, none appears.
  TesselSettings bare;
  // The step that drops theme colours is skipped when theme is absent, so writing a look must not
  // create one.
  bare.setKeyLook(KeyLook{.background = "17.black"});
  EXPECT_EQ(bare.theme, std::nullopt);
  EXPECT_EQ(bare.look, (KeyLook{.background = "17.black"}));
  bare.setKeyLook(KeyLook{});
  EXPECT_EQ(bare.look, std::nullopt);
  EXPECT_EQ(bare.theme, std::nullopt);
}

// A stored record of the last version before palette looks.
TesselSettings version7(std::optional<KeyTheme> theme, std::optional<KeyLook> look) {
  TesselSettings settings;
  // One below the version that migrate() writes, so only the palette step runs.
  settings.version = 7;
  settings.theme = std::move(theme);
  settings.look = std::move(look);
  return settings;
}

TEST(SettingsLookMigration, OwnThemeAndLookMoveOntoAPaletteLook) {
  // The records that move here all get the fill style; only the palette id and the face vary
  // between the cases.
  const auto palette = [](std::string id, KeyFace face) {
    return KeyTheme::forPalette(std::move(id), DrawStyle::fill, face);
  };
  // A readable plate decides between light and dark first: #F3EEE3 gives ame even over the space
  // black background. An unreadable plate leaves it to the body colour, so duo.nightsky gives
  // hoshizora, and the white key colour has no say. Only the face survives from the old look, and
  // a face set on the theme is copied into the look as well. A record that already has a palette
  // look keeps both parts.
  const struct {
    const char* what;
    std::optional<KeyTheme> theme;
    std::optional<KeyLook> look;
    KeyTheme expectedTheme;
    std::optional<KeyLook> expectedLook;
  } cases[] = {
      {"no theme and no look", std::nullopt, std::nullopt, palette("ame", KeyFace::standard),
       std::nullopt},
      {"dark plate",
       KeyTheme{.style = KeyStyle::glowReturn, .plate = "#112233", .accent = "ff8000"},
       std::nullopt, palette("hoshizora", KeyFace::standard), std::nullopt},
      {"light plate", KeyTheme{.style = KeyStyle::porcelain, .plate = "#F3EEE3"},
       KeyLook{.background = "air.spaceblack"}, palette("ame", KeyFace::standard), std::nullopt},
      {"unreadable plate over a dark body colour",
       KeyTheme{.style = KeyStyle::smoke, .plate = "smoke", .key = "#FFFFFF"},
       KeyLook{.background = "duo.nightsky", .key = "17.sage", .text = KeyTextColor::white},
       palette("hoshizora", KeyFace::standard), std::nullopt},
      {"face only on the theme", KeyTheme{.face = KeyFace::maruGothic}, std::nullopt,
       palette("ame", KeyFace::maruGothic), KeyLook{.face = KeyFace::maruGothic}},
      {"face on the look", std::nullopt, KeyLook{.background = "16.pink", .face = KeyFace::heavy},
       palette("ame", KeyFace::heavy), KeyLook{.face = KeyFace::heavy}},
      {"already a palette look", KeyTheme::forPalette("sakura", DrawStyle::glass),
       KeyLook{.key = "17.sage"}, KeyTheme::forPalette("sakura", DrawStyle::glass),
       KeyLook{.key = "17.sage"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesselSettings settings = version7(c.theme, c.look);
    settings.migrate();
    // Built the same way, so that fields outside theme, look and version must keep their defaults.
    TesselSettings expected = version7(c.expectedTheme, c.expectedLook);
    expected.version = 8;
    EXPECT_EQ(settings, expected); // gallery and saved designs stay absent
  }
}

TEST(SettingsLookMigration, GallerySnapshotsMoveAndKeepTheirLayouts) {
  // Different layouts for the two snapshots would reveal a swap between previous and base.
  const PostureLayouts closedLeft{{"closed", {.side = PanelSide::left}}};
  const PostureLayouts openWide{{"openPortrait", {.fullWidth = true}}};
  // No plate is set, so the night sky background makes this snapshot move to hoshizora.
  const GallerySnapshot previous{.look = KeyLook{.background = "duo.nightsky"},
                                 .theme = KeyTheme{.style = KeyStyle::glass},
                                 .postureLayouts = closedLeft};
  // Without a look or theme the base moves to ame, the same result as for an empty record.
  const GallerySnapshot base{.postureLayouts = openWide};
  const auto ame = KeyTheme::forPalette("ame", DrawStyle::fill, KeyFace::standard);
  const auto hoshizora = KeyTheme::forPalette("hoshizora", DrawStyle::fill, KeyFace::standard);

  TesselSettings withPrevious = version7(std::nullopt, std::nullopt);
  withPrevious.gallery = GalleryState{
      .previous = previous, .base = base, .appliedLayouts = closedLeft, .appliedID = "glow.yoichi"};
  withPrevious.migrate();
  ASSERT_TRUE(withPrevious.gallery);
  EXPECT_EQ(withPrevious.gallery->previous,
            (GallerySnapshot{.theme = hoshizora, .postureLayouts = closedLeft}));
  EXPECT_EQ(withPrevious.gallery->base,
            (GallerySnapshot{.theme = ame, .postureLayouts = openWide}));
  EXPECT_EQ(withPrevious.gallery->appliedLayouts, closedLeft);
  EXPECT_EQ(withPrevious.gallery->appliedID, "glow.yoichi");

  // Without a previous snapshot, none may be created.
  TesselSettings baseOnly = version7(std::nullopt, std::nullopt);
  baseOnly.gallery = GalleryState{.base = previous};
  baseOnly.migrate();
  EXPECT_EQ(baseOnly.gallery,
            (GalleryState{.base = {.theme = hoshizora, .postureLayouts = closedLeft}}));
}

TEST(SettingsLookMigration, SavedDesignsMoveInOrderAndKeepTheRest) {
  const GalleryLayout layout{.side = PanelSide::left, .keyScale = 1.05};
  // Already on a palette, so its black background look must survive, unlike the key colour of the
  // style design below.
  const GalleryDesign paletteDesign{.id = "mine.1",
                                    .name = "夜の庭",
                                    .note = "暗い地に緑",
                                    .category = "mine",
                                    .theme = KeyTheme::forPalette("matcha", DrawStyle::float_),
                                    .layout = layout,
                                    .look = KeyLook{.background = "17.black"}};
  GalleryDesign styleDesign{.id = "mine.2",
                            .name = "墨",
                            .category = "mine",
                            .theme = KeyTheme{.style = KeyStyle::charcoal, .plate = "#1C1D20"},
                            .look = KeyLook{.key = "17.white", .face = KeyFace::mincho}};
  GalleryDesign plainDesign{.id = "mine.3", .category = "mine"};

  TesselSettings settings = version7(std::nullopt, std::nullopt);
  settings.myDesigns = {paletteDesign, styleDesign, plainDesign};
  settings.migrate();

  // The settings hold their own copies, so the originals can now be turned into the expected
  // result. The dark plate #1C1D20 leads to hoshizora and the mincho face goes to both theme and
  // look, while the white key colour is lost.
  styleDesign.theme = KeyTheme::forPalette("hoshizora", DrawStyle::fill, KeyFace::mincho);
  styleDesign.look = KeyLook{.face = KeyFace::mincho};
  plainDesign.theme = KeyTheme::forPalette("ame", DrawStyle::fill, KeyFace::standard);
  EXPECT_EQ(settings.myDesigns,
            (std::vector<GalleryDesign>{paletteDesign, styleDesign, plainDesign}));
}

TEST(SettingsLookMigration, OnlyRecordsBeforeVersion8Move) {
  TesselSettings current = test::fullSettings();
  ASSERT_EQ(current.version, 8);
  // A theme that is not on a palette would change if the step ran, so the equality below shows
  // that migrate() returned early.
  ASSERT_FALSE(current.theme->isPaletteLook());
  current.migrate();
  EXPECT_EQ(current, test::fullSettings());

  // moveToPalette itself leaves the version to its caller.
  TesselSettings old = version7(KeyTheme{.style = KeyStyle::slab}, std::nullopt);
  old.moveToPalette();
  EXPECT_EQ(old.version, 7);
  EXPECT_TRUE(old.theme->isPaletteLook());
}

} // namespace
} // namespace tessel
