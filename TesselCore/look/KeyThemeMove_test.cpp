/*
 * Checks how KeyTheme::movedToPalette turns a stored theme and look into a palette look drawn as
 * fill. One test runs a table of stored pairs through it and compares the results with pairs built
 * by moved(). The other feeds a result back in and expects no further change. PrintTo gives
 * failing comparisons a readable JSON form.
 */
#include <gtest/gtest.h>

#include "TesselCore/look/KeyTheme.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// ThemeAndLook and outside the unnamed one below.
void PrintTo(const ThemeAndLook& pair, std::ostream* out) {
  *out << "theme " << JsonValue<KeyTheme>::write(pair.theme).dump() << ", look "
       << (pair.look ? JsonValue<KeyLook>::write(*pair.look).dump() : "absent");
}

namespace {

// The face goes into both halves: moved("ame", KeyFace::heavy) expects it on the theme and on a
// look that holds nothing else. When that look would be the standard one, no look is expected.
ThemeAndLook moved(std::string palette, KeyFace face) {
  const KeyLook faceOnly{.face = face};
  return {KeyTheme::forPalette(std::move(palette), DrawStyle::fill, face),
          faceOnly.isStandard() ? std::nullopt : std::optional(faceOnly)};
}

TEST(KeyThemeMove, KeepsOnlyTheFaceAndPicksALightOrDarkPaletteFromTheOldBoard) {
  // The background is a dark body colour, so a case whose plate cannot be read falls through to it
  // and ends on the dark palette.
  const KeyLook colouredLook{.background = "air.spaceblack",
                             .key = "17.sage",
                             .text = KeyTextColor::white,
                             .pressed = "16.pink"};
  // Converting this theme would replace its glass style and white plate, so getting both back
  // shows that a draw style alone makes a palette look.
  const KeyTheme drawOnly{.style = KeyStyle::glass, .plate = "#FFFFFF", .draw = DrawStyle::edge};
  const struct {
    const char* what;
    std::optional<KeyTheme> theme;
    std::optional<KeyLook> look;
    ThemeAndLook expected;
  } cases[] = {
      {"nothing stored", std::nullopt, std::nullopt, moved("ame", KeyFace::standard)},
      // A palette look, even one with only a draw style, comes back with its look untouched.
      {"draw only", drawOnly, colouredLook, {drawOnly, colouredLook}},
      {"palette look, no look",
       KeyTheme::forPalette("mori", DrawStyle::soft),
       std::nullopt,
       {KeyTheme::forPalette("mori", DrawStyle::soft), std::nullopt}},
      // The plate decides before the look's background, its alpha aside.
      {"light plate over a dark background", KeyTheme{.plate = " #F0F0F0 "}, colouredLook,
       moved("ame", KeyFace::standard)},
      {"transparent dark plate", KeyTheme{.plate = "#20202000"}, std::nullopt,
       moved("hoshizora", KeyFace::standard)},
      {"unreadable plate", KeyTheme{.plate = "#FFF"}, colouredLook,
       moved("hoshizora", KeyFace::standard)},
      {"unknown background id", KeyTheme{.style = KeyStyle::charcoal},
       KeyLook{.background = "Air.spaceblack"}, moved("ame", KeyFace::standard)},
      // Luminance 0.18 to 0.45: not dark as a body colour, yet a dark board.
      {"mid-grey plate", KeyTheme{.plate = "8C8C8C"}, std::nullopt,
       moved("hoshizora", KeyFace::standard)},
      {"light background", std::nullopt, KeyLook{.background = "17.sage"},
       moved("ame", KeyFace::standard)},
      // The look's face, even the standard one, wins over the theme's.
      {"faces on both", KeyTheme{.face = KeyFace::mincho}, KeyLook{.face = KeyFace::heavy},
       moved("ame", KeyFace::heavy)},
      {"standard face on the look", KeyTheme{.face = KeyFace::mincho}, KeyLook{},
       moved("ame", KeyFace::standard)},
      {"face on the theme only", KeyTheme{.face = KeyFace::mincho}, std::nullopt,
       moved("ame", KeyFace::mincho)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KeyTheme::movedToPalette(c.theme, c.look), c.expected);
  }
  // Pins the gap between the two limits that the mid-grey case depends on.
  EXPECT_LT(LookRGB::fromHex(0x8C8C8C).luminance(), Palette::darkBoardLuminance);
  EXPECT_FALSE(LookRGB::fromHex(0x8C8C8C).isDark());
}

TEST(KeyThemeMove, TheMovedThemeIsAlwaysAPaletteLookThatMovesNoFurther) {
  const auto first = KeyTheme::movedToPalette(KeyTheme{.style = KeyStyle::neonEdge},
                                              KeyLook{.face = KeyFace::simple});
  EXPECT_TRUE(first.theme.isPaletteLook());
  // The second call takes the early return for palette looks, so both halves must come back equal.
  EXPECT_EQ(KeyTheme::movedToPalette(first.theme, first.look), first);
}

} // namespace
} // namespace tessel
