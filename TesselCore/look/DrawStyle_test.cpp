/*
 * Checks the raw texts of the styles, the table of names and palettes, and the gallery order. Some
 * rows are compared with literal values and the rest by rules that hold for every style. This
 * matters because the table is tied to the enum only by position, and its palette ids are plain
 * text the compiler cannot check.
 */
#include "TesselCore/look/DrawStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TesselCore/look/Palette.h"

namespace tessel {
namespace {

// Matching is exact: another case, an extra letter or an empty text gives no style.
TEST(DrawStyle, RawTextsAreTheCaseNamesExactly) {
  const struct {
    const char* raw;
    std::optional<DrawStyle> expected;
  } cases[] = {
      {"fill", DrawStyle::fill}, {"float", DrawStyle::float_}, {"keycap", DrawStyle::keycap},
      {"Float", std::nullopt},   {"floats", std::nullopt},     {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(fromRaw<DrawStyle>(c.raw), c.expected);
  }
  // Twelve different texts that each convert back to their own style rule out a raw value used
  // twice.
  std::set<std::string_view> raws;
  for (const auto style : allCases<DrawStyle>()) {
    EXPECT_EQ(fromRaw<DrawStyle>(toRaw(style)), style);
    raws.insert(toRaw(style));
  }
  EXPECT_EQ(raws.size(), 12u);
}

// The samples include the first and last rows, so a row inserted or removed in between would shift
// some of them and fail here.
TEST(DrawStyle, NamesNotesAndPalettesPerStyle) {
  const struct {
    DrawStyle style;
    std::string_view name;
    std::string_view signature;
    std::string_view firstSample;
  } cases[] = {
      {DrawStyle::fill, "塗り", "obake", "cafe"},
      {DrawStyle::glow, "光る縁", "yoichi", "yoichi"},
      {DrawStyle::paper, "紙", "uma", "uma"},
      {DrawStyle::float_, "浮かぶ", "aoMomo", "asatsuyu"},
      {DrawStyle::keycap, "キーキャップ", "ichigoMilk", "cafe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toRaw(c.style));
    EXPECT_EQ(name(c.style), c.name);
    EXPECT_EQ(signaturePalette(c.style), c.signature);
    EXPECT_EQ(samplePalettes(c.style).front(), c.firstSample);
  }
  EXPECT_EQ(note(DrawStyle::edge), "面を塗らず、色の線でキーを囲む");
  EXPECT_EQ(family(DrawStyle::letters),
            (std::array<std::string_view, 4>{"hoshizora", "mori", "matcha", "yoichi"}));
  EXPECT_EQ(samplePalettes(DrawStyle::inset),
            (std::array<std::string_view, 3>{"cafe", "sumire", "lemon"}));
}

// Sets drop repeats, so a name or note copied from another row makes the count fall below twelve.
TEST(DrawStyle, EveryStyleHasItsOwnTextsAndOnlyKnownPalettes) {
  std::set<std::string_view> names;
  std::set<std::string_view> notes;
  for (const auto style : allCases<DrawStyle>()) {
    SCOPED_TRACE(toRaw(style));
    names.insert(name(style));
    notes.insert(note(style));
    EXPECT_EQ(signaturePalette(style), family(style).front());
    // A misspelt id would otherwise go unnoticed, since the catalogue skips unknown family
    // palettes without an error.
    for (const auto id : family(style)) {
      EXPECT_TRUE(Palette::named(id)) << id;
    }
    for (const auto id : samplePalettes(style)) {
      EXPECT_TRUE(Palette::named(id)) << id;
    }
  }
  EXPECT_EQ(names.size(), 12u);
  EXPECT_EQ(notes.size(), 12u);
}

TEST(DrawStyle, GalleryOrderIsAnotherOrderOfEveryStyle) {
  const auto& order = drawStyleGalleryOrder();
  const auto cases = allCases<DrawStyle>();
  // Being a permutation means that no style is missing or doubled; the next line shows that the
  // order is not simply the declaration order.
  EXPECT_TRUE(std::ranges::is_permutation(order, cases));
  EXPECT_FALSE(std::ranges::equal(order, cases));
  EXPECT_EQ(order.front(), DrawStyle::fill);
  EXPECT_EQ(order[1], DrawStyle::glow);
  EXPECT_EQ(order.back(), DrawStyle::float_);
}

} // namespace
} // namespace tessel
