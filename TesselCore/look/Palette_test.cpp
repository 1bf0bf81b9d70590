/*
 * Checks the built-in palette table: lookup by id, the two fallbacks, the order of the list and
 * the colours in it. Two helpers flatten a palette into twelve colours or twelve hex values in one
 * fixed order, so that whole rows can be compared at once. Several tests rely on positions in the
 * list, so adding or moving a palette means updating the indices and counts here.
 */
#include "TesselCore/look/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tessel {
namespace {

// The twelve colours of a palette, board to card.
std::array<LookRGB, 12> colorsOf(const Palette& palette) {
  // This order must match the columns of the literal rows compared further down.
  return {palette.board,        palette.key,     palette.keyText,    palette.function,
          palette.functionText, palette.enter,   palette.enterText,  palette.space,
          palette.spaceText,    palette.delete_, palette.deleteText, palette.card};
}

std::array<std::uint32_t, 12> hexesOf(const Palette& palette) {
  std::array<std::uint32_t, 12> hexes{};
  // The temporary array lives until the end of this statement, long enough for the transform to
  // read it.
  std::ranges::transform(colorsOf(palette), hexes.begin(), [](LookRGB c) { return c.hex(); });
  return hexes;
}

TEST(Palette, NamedMatchesIdsExactly) {
  const struct {
    std::optional<std::string_view> id;
    bool found;
  } cases[] = {
      {"ame", true},   {"yukiakari", true}, {"Ame", false},        {" ame", false},
      {"ame ", false}, {"", false},         {std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.value_or("(absent)"));
    const auto palette = Palette::named(c.id);
    // Stopping here on a mismatch also protects the comparison below: a palette is expected only
    // where the case has an id, so reading that id is valid.
    ASSERT_EQ(palette.has_value(), c.found);
    if (palette) {
      EXPECT_EQ(palette->id, *c.id);
    }
  }
  // An optional that owns its string is accepted as well as an optional view.
  EXPECT_EQ(Palette::named(std::optional<std::string>("fuji"))->name, "藤");
  EXPECT_EQ(Palette::fallback().id, "ame");
  // Positions count from zero. Index 9 falls among the light boards and index 15 among the dark
  // ones, which start at 13.
  EXPECT_EQ(Palette::all().at(9), Palette::fallback());
  EXPECT_EQ(Palette::darkFallback().id, "hoshizora");
  EXPECT_EQ(Palette::all().at(15), Palette::darkFallback());
  EXPECT_FALSE(Palette::fallback().isDarkBoard());
  EXPECT_TRUE(Palette::darkFallback().isDarkBoard());
}

TEST(Palette, TwentyFourDistinctIdsWithColoursInFieldOrder) {
  std::set<std::string> ids;
  for (const auto& palette : Palette::all()) {
    ids.insert(palette.id);
    // Every colour is a whole 1/255 step, as built from its 24-bit value.
    for (const auto& color : colorsOf(palette)) {
      EXPECT_EQ(LookRGB::fromHex(color.hex()), color) << palette.id;
    }
  }
  EXPECT_EQ(Palette::all().size(), 24u);
  // The set merges duplicates, so a repeated id would give 23 here while the list still held 24.
  EXPECT_EQ(ids.size(), 24u);

  // Rows whose columns all differ, so that a shifted column shows.
  const std::array<std::uint32_t, 12> yoichi = {0x18171A, 0x2D2C2F, 0xD8D4DA, 0x3B393C,
                                                0xB9B5BB, 0xD98575, 0xFFFFFF, 0xB8A5C9,
                                                0x2D2433, 0x3B393C, 0xB9B5BB, 0x46474B};
  // Neighbouring columns differ in both rows, so a shift by one shows. Colours repeated within one
  // row, such as function and delete in yoichi, differ in the other, so swapping any two columns
  // shows too.
  const std::array<std::uint32_t, 12> yukiakari = {0x2D2F31, 0xDDE7F1, 0x475868, 0xF3F3F2,
                                                   0x475868, 0xE9D4B6, 0x5A4630, 0xF3F3F2,
                                                   0x475868, 0x9FB4C8, 0xFFFFFF, 0xCAD1DC};
  EXPECT_EQ(hexesOf(*Palette::named("yoichi")), yoichi);
  EXPECT_EQ(hexesOf(Palette::all().back()), yukiakari);
  EXPECT_EQ(Palette::all().front().name, "藤");
  EXPECT_EQ(Palette::named("cafeRose")->name, "カフェ ローズ");
}

TEST(Palette, FirstThirteenBoardsAreLightAndTheLastElevenDark) {
  const auto& palettes = Palette::all();
  for (std::size_t index = 0; index < palettes.size(); ++index) {
    // A new light palette has to go in before index 13, or this split no longer holds.
    EXPECT_EQ(palettes[index].isDarkBoard(), index >= 13) << palettes[index].id;
  }
  const auto byBoard = [](const Palette& a, const Palette& b) {
    return a.board.luminance() < b.board.luminance();
  };
  EXPECT_EQ(std::ranges::min_element(palettes, byBoard)->id, "yoichi");
  EXPECT_EQ(std::ranges::max_element(palettes, byBoard)->id, "lemon");
}

// The two palettes share board, key and delete colours, so a comparison or lookup based on those
// alone would confuse them.
TEST(Palette, PalettesSharingColoursStayDistinct) {
  const auto momo = *Palette::named("aoMomo");
  const auto midori = *Palette::named("aoMidori");
  EXPECT_NE(momo, midori);
  EXPECT_EQ(momo.board, midori.board);
  EXPECT_EQ(momo.key, midori.key);
  EXPECT_EQ(momo.delete_, midori.delete_);
  EXPECT_NE(momo.enter, midori.enter);
  EXPECT_NE(momo.card, midori.card);
}

} // namespace
} // namespace tessel
