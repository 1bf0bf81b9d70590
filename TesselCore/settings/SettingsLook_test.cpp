#include <gtest/gtest.h>

#include "TesselCore/geometry/JsonPrinters_test.h"
#include "TesselCore/settings/TesselSettings.h"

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
  settings.setKeyLook(look);
  EXPECT_EQ(settings.look, (KeyLook{.text = KeyTextColor::white}));
  EXPECT_EQ(settings.theme, (KeyTheme{.style = KeyStyle::porcelain,
                                      .plate = "#112233",
                                      .enter = "#F77E39",
                                      .accent = "#EAF20C"}));

  // A face change clears nothing.
  const auto before = settings.theme;
  look.face = KeyFace::maruGothic;
  settings.setKeyLook(look);
  EXPECT_EQ(settings.theme, before);

  // Back to the standard look: stored absent; the text change back to auto clears nothing more.
  settings.setKeyLook(KeyLook::standard());
  EXPECT_EQ(settings.look, std::nullopt);
  EXPECT_EQ(settings.theme, before);

  // With no theme stored, none appears.
  TesselSettings bare;
  bare.setKeyLook(KeyLook{.background = "17.black"});
  EXPECT_EQ(bare.theme, std::nullopt);
  EXPECT_EQ(bare.look, (KeyLook{.background = "17.black"}));
  bare.setKeyLook(KeyLook{});
  EXPECT_EQ(bare.look, std::nullopt);
  EXPECT_EQ(bare.theme, std::nullopt);
}

} // namespace
} // namespace tessel
