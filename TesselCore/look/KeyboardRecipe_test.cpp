/*
 * Runs Raw text through KeyboardRecipe and compares the typed fields that come out, then sets
 * fields by hand and compares the change lines, name and note built from them. Text that cannot be
 * read leaves its field absent instead of failing, so the reading tables expect std::nullopt for
 * it. The later tests bypass Raw, which lets them use values outside the range the reader accepts.
 * Expected Japanese strings are compared exactly, so rewording a label in the recipe means
 * changing it here too.
 */
#include "TesselCore/look/KeyboardRecipe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessel {
namespace {

using Raw = KeyboardRecipe::Raw;
using Change = KeyboardRecipe::Change;

// A default Raw sets no field and so lists no change, yet name() still gives a fixed title.
TEST(KeyboardRecipe, KeepEverywhereReadsAsAnEmptyRecipe) {
  const KeyboardRecipe recipe{Raw{}};
  EXPECT_TRUE(recipe.isEmpty());
  EXPECT_TRUE(recipe.changes().empty());
  EXPECT_EQ(recipe.name(), "声で作ったキーボード");
  EXPECT_EQ(recipe.note(), "");
}

// The rows pin the order of steps: outer whitespace goes, a percent sign or a value above 5 means
// division by 100, and the result must lie in 0.75 to 1.25. Rounding to hundredths comes after the
// range check: 0.754 passes and becomes 0.75, while 0.7499 is refused although it would round to
// 0.75.
TEST(KeyboardRecipe, ReadsScalesAsNumbersOrPercents) {
  const struct {
    std::string text;
    std::optional<double> scale;
  } cases[] = {
      {"90%", 0.9},
      {"110", 1.1},
      {"1.2", 1.2},
      {" \t1.25\n", 1.25},
      {"125%", 1.25},
      {"126%", std::nullopt},
      {"5", std::nullopt}, // not above 5, so not a percent, and out of range
      {"6", std::nullopt}, // 0.06
      {"0.754", 0.75},
      {"0.75", 0.75},
      {"0.7499", std::nullopt},
      {"75%", 0.75},
      {"+100", 1.0},
      {"+1.1", 1.1},
      {"1e2", 1.0},
      {"wide", std::nullopt},
      {"%", std::nullopt},
      {"90%%", std::nullopt},
      {"90 %", std::nullopt},
      {"1.0x", std::nullopt},
      {"nan", std::nullopt},
      {"inf%", std::nullopt},
      {"-infinity", std::nullopt},
      {"1e999", std::nullopt},
      {"", std::nullopt},
      {"１００", std::nullopt}, // full-width digits are no number
  };
  for (const auto& [text, scale] : cases) {
    SCOPED_TRACE(text);
    const KeyboardRecipe recipe{Raw{.width = text, .height = text}};
    // Doubles are compared exactly, so "110" has to give the same double as the literal 1.1, not a
    // close neighbour.
    EXPECT_EQ(recipe.widthScale, scale);
    EXPECT_EQ(recipe.heightScale, scale);
  }
}

// Words are matched after trimming and without regard to ASCII case.
TEST(KeyboardRecipe, ReadsSidesBooleansLabelColoursAndFaces) {
  const KeyboardRecipe centred{
      Raw{.side = " Center ", .twoHands = " ON\n", .text = "WHITE", .face = "KAKUGOTHIC"}};
  EXPECT_EQ(centred.side, RecipeSide::center);
  EXPECT_EQ(centred.twoHandsWhenOpen, true);
  EXPECT_EQ(centred.text, KeyTextColor::white);
  EXPECT_EQ(centred.face, KeyFace::kakuGothic);

  const struct {
    std::string text;
    std::optional<bool> value;
  } booleans[] = {
      {"Yes", true},    {"true", true},          {"No", false},       {"off", false},
      {"FALSE", false}, {"maybe", std::nullopt}, {"1", std::nullopt}, {"オン", std::nullopt},
  };
  // The reader takes English words: オン is refused, although changes() writes オフ for false.
  for (const auto& [text, value] : booleans) {
    EXPECT_EQ(KeyboardRecipe(Raw{.twoHands = text}).twoHandsWhenOpen, value) << text;
  }

  // One isEmpty() check covers the three fields, since a single field read by mistake would make
  // the recipe non-empty.
  const KeyboardRecipe unknown{Raw{.side = "middle", .text = "grey", .face = "gothic"}};
  EXPECT_TRUE(unknown.isEmpty());
  EXPECT_EQ(KeyboardRecipe(Raw{.side = "LEFT"}).side, RecipeSide::left);
  EXPECT_EQ(KeyboardRecipe(Raw{.text = "Auto"}).text, KeyTextColor::auto_);
  EXPECT_EQ(KeyboardRecipe(Raw{.face = "maruGothic"}).face, KeyFace::maruGothic);
}

// A reset is a present value, distinct from an absent one: "Auto" asks for the default colour,
// while "navy" and "keep" leave the field unset. Hex needs the leading # and six or eight digits
// in these rows.
TEST(KeyboardRecipe, ReadsColoursByWordIdNameOrHex) {
  const struct {
    std::string text;
    std::optional<RecipeColor> color;
  } cases[] = {
      {"Auto", RecipeColor::reset()},
      {"標準", RecipeColor::reset()},
      {" default ", RecipeColor::reset()},
      {"17.SAGE", RecipeColor::color("17.sage")},
      {"セージ", RecipeColor::color("17.sage")},
      {"シルバー 2", RecipeColor::color("17pro.silver")},
      {"#F77E39", RecipeColor::color("17pro.cosmicorange")},
      {"#FCFCFC", RecipeColor::color("air.cloudwhite")},       // the earlier of two equal rows
      {"#f77e39ff", RecipeColor::color("17pro.cosmicorange")}, // alpha ignored
      {"#F77E3", std::nullopt},
      {"F77E39", std::nullopt},
      {"#GGGGGG", std::nullopt},
      {"navy", std::nullopt},
      {"keep", std::nullopt},
  };
  for (const auto& [text, color] : cases) {
    SCOPED_TRACE(text);
    // The same text goes into the four colour fields, which holds them to one reading rule.
    const KeyboardRecipe recipe{
        Raw{.background = text, .key = text, .enter = text, .pressed = text}};
    EXPECT_EQ(recipe.background, color);
    EXPECT_EQ(recipe.key, color);
    EXPECT_EQ(recipe.enter, color);
    EXPECT_EQ(recipe.pressed, color);
  }
}

// The sage row is an exact table colour and must come back as itself. White has no exact row; its
// expected match FCFCFC occurs twice in the table, and the earlier row is the one wanted.
TEST(KeyboardRecipe, NearestColourWeighsLightnessHalf) {
  const struct {
    std::uint32_t hex;
    std::string id;
  } cases[] = {
      {0xFF0000, "17pro.cosmicorange"},
      {0x0000FF, "16.ultramarine"},
      {0x808080, "17e16.black"}, // the halved lightness lets 4A4E50 beat the lighter greys
      {0x000000, "air.spaceblack"},
      {0xFFFFFF, "air.cloudwhite"},
      {0xB9C69C, "17.sage"},
  };
  for (const auto& [hex, id] : cases) {
    EXPECT_EQ(KeyboardRecipe::nearestColor(LookRGB::fromHex(hex)).id, id) << std::hex << hex;
  }
}

TEST(KeyboardRecipe, ListsChangesInFieldOrder) {
  KeyboardRecipe recipe;
  recipe.side = RecipeSide::left;
  recipe.widthScale = 0.9;
  recipe.key = RecipeColor::reset();
  EXPECT_EQ(recipe.changes(),
            (std::vector<Change>{{"寄せる側", "左"}, {"幅", "90%"}, {"ボタンの色", "自動"}}));
  // The name joins the first two change values with ・ and drops the rest, whereas the note keeps
  // every change with its label.
  EXPECT_EQ(recipe.name(), "左・90%");
  EXPECT_EQ(recipe.note(), "寄せる側 左、幅 90%、ボタンの色 自動");

  // Fields are set here in a different order from the expected list: face is assigned first and
  // listed last, so the order cannot come from the assignments.
  KeyboardRecipe every;
  every.face = KeyFace::mincho;
  every.side = RecipeSide::center;
  every.heightScale = 1.25;
  every.widthScale = 1.1;
  every.twoHandsWhenOpen = false;
  every.background = RecipeColor::color("17.sage");
  every.key = RecipeColor::color("16.pink");
  // The word for a reset depends on the field: enter reads ボタンと同じ, key reads 自動 and background
  // reads 標準.
  every.enter = RecipeColor::reset();
  // An id without a table row still has to yield a line, worded 自動.
  every.pressed = RecipeColor::color("no.such.row");
  every.text = KeyTextColor::black;
  EXPECT_EQ(every.changes(), (std::vector<Change>{
                                 {"寄せる側", "まん中"},
                                 {"幅", "110%"},
                                 {"高さ", "125%"},
                                 {"開いたときの両手打ち", "オフ"},
                                 {"まわりの色", "セージ"},
                                 {"ボタンの色", "ピンク"},
                                 {"改行キーの色", "ボタンと同じ"},
                                 {"押したときの色", "自動"},
                                 {"文字の色", "黒"},
                                 {"文字の形", "明朝"},
                             }));
  EXPECT_EQ(every.name(), "まん中・110%");

  KeyboardRecipe one;
  one.background = RecipeColor::reset();
  EXPECT_EQ(one.name(), "標準");
  EXPECT_EQ(one.note(), "まわりの色 標準");
}

// Casting NaN or 1e302 straight to an integer is undefined behaviour in C++, so the percent
// formatter has to deal with both first: NaN reads as 0 and the huge value stops at the largest
// signed 64-bit integer.
TEST(KeyboardRecipe, ChangeListSurvivesScalesSetOutOfRange) {
  KeyboardRecipe recipe;
  recipe.widthScale = std::numeric_limits<double>::quiet_NaN();
  recipe.heightScale = 1e300;
  const auto lines = recipe.changes();
  // ASSERT stops the test here, because the next lines index the vector and would read past its
  // end if it were shorter.
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].value, "0%");
  EXPECT_EQ(lines[1].value, "9223372036854775807%");
}

// The list is kept by hand. A new KeyFace needs its own row, as the loop cannot notice a missing
// one.
TEST(KeyboardRecipe, NamesEveryFace) {
  const std::pair<KeyFace, std::string_view> names[] = {
      {KeyFace::standard, "標準"},
      {KeyFace::kakuGothic, "角ゴシック"},
      {KeyFace::maruGothic, "丸ゴシック"},
      {KeyFace::mincho, "明朝"},
      {KeyFace::heavy, "太字"},
      {KeyFace::simple, "字なし"},
  };
  for (const auto& [face, name] : names) {
    EXPECT_EQ(KeyboardRecipe::faceName(face), name);
  }
}

} // namespace
} // namespace tessel
