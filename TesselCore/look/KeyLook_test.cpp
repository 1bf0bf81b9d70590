/*
 * Checks the JSON form of a key look: lenient reading, the exact text written, and the round trip
 * for each row of the colour table.
 */
#include "TesselCore/look/KeyLook.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TEST(KeyLook, ReadingNeverFailsAndDropsWhatItCannotUse) {
  const struct {
    const char* json;
    KeyLook expected;
  } cases[] = {
      {R"({})", KeyLook{}},
      {R"({"key":"17.sage","text":"sparkle"})", KeyLook{.key = "17.sage"}},
      {R"({"background":"duo.moonlight"})", KeyLook{}},
      {R"({"background":"duo.nightsky","enter":"17pro.deepblue","pressed":"16.pink",)"
       R"("text":"white","face":"heavy"})",
       KeyLook{.background = "duo.nightsky",
               .enter = "17pro.deepblue",
               .text = KeyTextColor::white,
               .pressed = "16.pink",
               .face = KeyFace::heavy}},
      // Ids are keys: no trimming, no case folding.
      {R"({"key":"17.Sage","enter":" 16.pink"})", KeyLook{}},
      {R"({"key":7,"text":1,"face":"comic"})", KeyLook{}},
      {R"({"text":"black","face":null})", KeyLook{.text = KeyTextColor::black}},
      {R"([])", KeyLook{}},
      {R"("duo.starwhite")", KeyLook{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // An absent result would not equal the expected look, so this also checks that decoding
    // succeeds, even for the array and the bare string.
    EXPECT_EQ(decodeJson<KeyLook>(c.json), c.expected);
  }
}

TEST(KeyLook, WritesTextAndFaceAlwaysAndColoursWhenSet) {
  // Unset colours leave no member behind, and members come out in alphabetical order, not in the
  // order of jsonFields.
  EXPECT_EQ(encodeJson(KeyLook{}), R"({"face":"standard","text":"auto"})");

  const KeyLook full{.background = "air.spaceblack",
                     .key = "17pro.cosmicorange",
                     .enter = "18pro.glacier",
                     .text = KeyTextColor::black,
                     .pressed = "17e16.white",
                     .face = KeyFace::maruGothic};
  const auto text = encodeJson(full);
  // ASSERT ends the test here on failure, since the lines below dereference text.
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, R"({"background":"air.spaceblack","enter":"18pro.glacier",)"
                   R"("face":"maruGothic","key":"17pro.cosmicorange","pressed":"17e16.white",)"
                   R"("text":"black"})");
  EXPECT_EQ(decodeJson<KeyLook>(*text), full);
}

TEST(KeyLook, EveryBodyColourIdReadsBack) {
  const auto& colors = KeyLook::colors();
  // Fixes the table size and ends the test before front and back are used if it is wrong.
  ASSERT_EQ(colors.size(), 24u);
  for (const auto& color : colors) {
    SCOPED_TRACE(color.id);
    // The id must pass the table check in read; a dropped one would leave key unset and the looks
    // unequal.
    const KeyLook look{.key = color.id};
    EXPECT_EQ(decodeJson<KeyLook>(encodeJson(look).value_or("")), look);
  }
  EXPECT_EQ(colors.front().rgb, LookRGB::fromHex(0xF7F6F5));
  EXPECT_EQ(colors.back().id, "16.pink");
}

} // namespace
} // namespace tessel
