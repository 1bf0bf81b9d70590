/*
 * Checks how a key look is stepped through, edited and cleared part by part, along with fonts,
 * label colours and label sizes. Choice 0 is the unset or default state and choice n of a colour
 * part is row n of the colour table, so moving a row breaks the numbers expected here. wrap is
 * tested on its own first, because the later tests rely on it for indexes outside a part's range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "TesselCore/look/KeyLabelSize.h"
#include "TesselCore/look/KeyLook.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();

// int64Min is -2^63, and 2^63 leaves 8 when divided by 25, so the remainder -8 becomes 17;
// int64Max is one less than 2^63 and leaves 7. With int64Max as the count, int64Min leaves -1, and
// adding the count once gives int64Max - 1. Counts of 0 or less give 0 before any division.
TEST(KeyLookChoices, WrapGivesANonNegativeRemainderWithoutOverflow) {
  const struct {
    std::int64_t index;
    std::int64_t count;
    std::int64_t expected;
  } cases[] = {
      {0, 25, 0},
      {24, 25, 24},
      {25, 25, 0},
      {-1, 25, 24},
      {-25, 25, 0},
      {-26, 25, 24},
      {4, 3, 1},
      {5, 0, 0},
      {5, -3, 0},
      {int64Min, 25, 17},
      {int64Max, 25, 7},
      {int64Min, int64Max, int64Max - 1},
      {int64Max, int64Max, 0},
      {-1, int64Max, int64Max - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " in " + std::to_string(c.count));
    EXPECT_EQ(KeyLook::wrap(c.index, c.count), c.expected);
  }
}

TEST(KeyLookChoices, CountsIndexesAndColoursPerPart) {
  for (const auto part : shownKeyLookParts) {
    SCOPED_TRACE(toRaw(part));
    const int expected = part == KeyLookPart::text ? 3 : part == KeyLookPart::font ? 6 : 25;
    EXPECT_EQ(KeyLook::count(part), expected);
    EXPECT_EQ(KeyLook::standard().index(part), 0);
    EXPECT_EQ(KeyLook::color(part, 0), std::nullopt);
  }
  // The arrow needs a present colour, so the index must land on a row: here 1 does directly, below
  // -1 wraps to 24, the last row, and 26 to 1, the first.
  EXPECT_EQ(KeyLook::color(KeyLookPart::key, 1)->id, "duo.starwhite");
  EXPECT_EQ(KeyLook::color(KeyLookPart::pressed, -1)->id, "16.pink");
  EXPECT_EQ(KeyLook::color(KeyLookPart::background, 26)->id, "duo.starwhite");
  EXPECT_EQ(KeyLook::color(KeyLookPart::text, 1), std::nullopt);
  EXPECT_EQ(KeyLook::color(KeyLookPart::font, 2), std::nullopt);

  const KeyLook look{.background = "air.spaceblack",
                     .key = "17.white", // shares its colour with air.cloudwhite, row 12
                     .enter = "16.pink",
                     .text = KeyTextColor::black,
                     .pressed = "duo.starwhite",
                     .face = KeyFace::mincho};
  EXPECT_EQ(look.index(KeyLookPart::background), 13);
  // Rows 12 and 20 have equal RGB values, so getting 20 shows that the lookup goes by id and not
  // by colour.
  EXPECT_EQ(look.index(KeyLookPart::key), 20);
  EXPECT_EQ(look.index(KeyLookPart::enter), 24);
  EXPECT_EQ(look.index(KeyLookPart::text), 2);
  EXPECT_EQ(look.index(KeyLookPart::pressed), 1);
  EXPECT_EQ(look.index(KeyLookPart::font), 3);
}

// Wrapping uses the part's own count: 4 becomes 1 among the 3 text choices, -1 becomes 5 among the
// 6 fonts, and 25 takes a colour part back to none.
TEST(KeyLookChoices, SetWrapsTheIndexIntoThePartsChoices) {
  const struct {
    KeyLookPart part;
    std::int64_t index;
    KeyLook expected;
  } cases[] = {
      {KeyLookPart::key, 25, KeyLook{}},
      {KeyLookPart::key, -1, KeyLook{.key = "16.pink"}},
      {KeyLookPart::key, 1, KeyLook{.key = "duo.starwhite"}},
      {KeyLookPart::background, 14, KeyLook{.background = "17pro.cosmicorange"}},
      {KeyLookPart::enter, int64Min, KeyLook{.enter = "17.lavender"}}, // choice 17
      {KeyLookPart::pressed, 0, KeyLook{}},
      {KeyLookPart::text, 4, KeyLook{.text = KeyTextColor::white}},
      {KeyLookPart::text, -1, KeyLook{.text = KeyTextColor::black}},
      {KeyLookPart::font, -1, KeyLook{.face = KeyFace::simple}},
      {KeyLookPart::font, 6, KeyLook{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(toRaw(c.part)) + " " + std::to_string(c.index));
    // Each case starts from a standard look, so comparing whole looks also catches a write to the
    // wrong field.
    KeyLook look;
    look.set(c.part, c.index);
    EXPECT_EQ(look, c.expected);
  }
}

// index finds no row for the capitalised id and gives 0, so reset sees nothing to do and leaves
// the string in place. isStandard compares the stored fields instead, so the same look does not
// count as standard.
TEST(KeyLookChoices, AnUnknownIdCountsAsNotSetButStays) {
  KeyLook look{.key = "17.Sage"};
  EXPECT_EQ(look.index(KeyLookPart::key), 0);
  EXPECT_FALSE(look.needsAlign());
  EXPECT_FALSE(look.reset(KeyLookPart::key));
  EXPECT_EQ(look.key, "17.Sage");
  EXPECT_EQ(look.resolve(false), std::nullopt);
  EXPECT_FALSE(look.isStandard());
}

TEST(KeyLookChoices, ResetAndAlign) {
  KeyLook look{.background = "17.lavender",
               .key = "17.sage",
               .enter = "16.teal",
               .text = KeyTextColor::white,
               .pressed = "17.black",
               .face = KeyFace::heavy};
  EXPECT_TRUE(look.needsAlign());
  // Aligning a copy keeps the colours in look for the reset checks below.
  KeyLook aligned = look;
  aligned.align();
  EXPECT_EQ(aligned, (KeyLook{.background = "17.lavender", .face = KeyFace::heavy}));
  EXPECT_FALSE(aligned.needsAlign());

  EXPECT_TRUE(look.reset(KeyLookPart::font));
  EXPECT_EQ(look.face, KeyFace::standard);
  EXPECT_FALSE(look.reset(KeyLookPart::font));
  EXPECT_TRUE(look.reset(KeyLookPart::text));
  EXPECT_EQ(look.text, KeyTextColor::auto_);
  EXPECT_TRUE(look.reset(KeyLookPart::background));
  EXPECT_EQ(look.background, std::nullopt);
  EXPECT_TRUE(look.needsAlign()); // the key colours are still set

  // Labels alone need aligning too.
  EXPECT_TRUE((KeyLook{.text = KeyTextColor::black}).needsAlign());
  // Background and face do not count, since align leaves both alone.
  EXPECT_FALSE((KeyLook{.background = "17.black", .face = KeyFace::mincho}).needsAlign());
}

TEST(KeyLookChoices, StandardLook) {
  EXPECT_TRUE(KeyLook::standard().isStandard());
  EXPECT_EQ(KeyLook::standard(), KeyLook{});
  EXPECT_FALSE((KeyLook{.face = KeyFace::heavy}).isStandard());
  const KeyLook look{.key = "17.sage"};
  EXPECT_EQ(look.effective(), look);
  static_assert(KeyLook::surroundEnabled);
}

// A face can name a font without bundling a file, as mincho does. standard and simple have
// neither, so only isBlank tells them apart.
TEST(KeyFace, FontsPerFace) {
  const struct {
    KeyFace face;
    std::optional<std::string_view> file;
    std::optional<std::string_view> font;
    bool blank;
  } cases[] = {
      {KeyFace::standard, std::nullopt, std::nullopt, false},
      {KeyFace::kakuGothic, "ZenKakuGothicNew-Medium", "ZenKakuGothicNew-Medium", false},
      {KeyFace::maruGothic, "ZenMaruGothic-Medium", "ZenMaruGothic-Medium", false},
      {KeyFace::mincho, std::nullopt, "HiraMinProN-W6", false},
      {KeyFace::heavy, "ZenKakuGothicNew-Black", "ZenKakuGothicNew-Black", false},
      {KeyFace::simple, std::nullopt, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toRaw(c.face));
    EXPECT_EQ(bundledFile(c.face), c.file);
    EXPECT_EQ(postScriptName(c.face), c.font);
    EXPECT_EQ(isBlank(c.face), c.blank);
  }
}

TEST(KeyTextColor, LabelColours) {
  EXPECT_EQ(rgb(KeyTextColor::auto_), std::nullopt);
  EXPECT_EQ(rgb(KeyTextColor::white), LookRGB::white);
  // 0x11 is 17, hence 17/255 for each channel.
  EXPECT_EQ(rgb(KeyTextColor::black), (LookRGB{17.0 / 255, 17.0 / 255, 17.0 / 255}));
}

// 50 * 0.34 * 1.5 gives 25.5; the comparison allows for rounding, as the ratios have no exact
// binary form.
TEST(KeyLabelSize, ScalesWithKeyHeightAndLabelScale) {
  EXPECT_DOUBLE_EQ(KeyLabelSize::main(50, 1), 24);
  EXPECT_DOUBLE_EQ(KeyLabelSize::small(50, 1.5), 25.5);
  EXPECT_DOUBLE_EQ(KeyLabelSize::main(49, 0.8), 49 * 0.48 * 0.8);
}

} // namespace
} // namespace tessel
