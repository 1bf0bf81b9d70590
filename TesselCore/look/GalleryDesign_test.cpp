/*
 * Checks how a gallery design survives damaged JSON, what it writes, and how its look and theme
 * face combine. The JSON tests go through decodeJson and encodeJson, so they cover the lenient
 * reader together with the readers of the nested theme, layout and look.
 */
#include "TesselCore/look/GalleryDesign.h"

#include <gtest/gtest.h>

#include <regex>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// regex_match has to match the whole text, so characters before or after the UUID fail, as do
// lower-case hex digits.
bool isUpperCaseUUID(const std::string& text) {
  static const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  return std::regex_match(text, form);
}

TEST(GalleryDesign, AMissingOrUnreadableMemberTakesItsDefault) {
  const auto empty = decodeJson<GalleryDesign>("{}");
  // Stops the test here on a failed read, since the lines below dereference the result.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(isUpperCaseUUID(empty->id)) << empty->id;
  EXPECT_EQ(empty->name, "");
  EXPECT_EQ(empty->note, "");
  EXPECT_EQ(empty->category, "mine");
  EXPECT_EQ(empty->theme, KeyTheme{});
  EXPECT_EQ(empty->layout, GalleryLayout{});
  EXPECT_EQ(empty->look, std::nullopt);

  // Each reading without an id makes a new one.
  EXPECT_NE(decodeJson<GalleryDesign>("{}")->id, empty->id);

  // Here the members are present but have the wrong type or are null, and the defaults have to be
  // the same as for the empty object above.
  const auto bad = decodeJson<GalleryDesign>(
      R"({"id":5,"name":["x"],"note":null,"category":false,"theme":"glass","layout":3,)"
      R"("look":null})");
  ASSERT_TRUE(bad);
  EXPECT_TRUE(isUpperCaseUUID(bad->id)) << bad->id;
  EXPECT_EQ(bad->name, "");
  EXPECT_EQ(bad->category, "mine");
  EXPECT_EQ(bad->theme, KeyTheme{});
  EXPECT_EQ(bad->layout, GalleryLayout{});
  EXPECT_EQ(bad->look, std::nullopt);
}

TEST(GalleryDesign, FailsOnlyWhenNotAnObject) {
  for (const char* json : {"[]", "\"mine.current\"", "null", "3"}) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(decodeJson<GalleryDesign>(json));
  }
}

TEST(GalleryDesign, WritesLayoutAlwaysAndLookWhenPresent) {
  const GalleryDesign plain{.id = "fill.obake",
                            .name = "おばけ",
                            .note = "",
                            .category = "fill",
                            .theme = KeyTheme{.palette = "obake", .draw = DrawStyle::fill}};
  const auto plainText = encodeJson(plain);
  ASSERT_TRUE(plainText);
  const Json written = Json::parse(*plainText);
  // An empty layout is still written, as an empty object, whereas an absent look leaves no member
  // at all.
  EXPECT_EQ(written.at("layout"), Json::object());
  EXPECT_FALSE(written.contains("look"));
  EXPECT_EQ(decodeJson<GalleryDesign>(*plainText), plain);

  GalleryDesign mine = plain;
  mine.id = "mine.current";
  mine.category = "mine";
  mine.layout = GalleryLayout{.side = PanelSide::left, .twoHands = true};
  mine.look = KeyLook{.background = "17.lavender", .face = KeyFace::simple};
  // value_or supplies a text even if encoding fails, so the comparison reports the failure and no
  // absent value is dereferenced.
  EXPECT_EQ(decodeJson<GalleryDesign>(encodeJson(mine).value_or("")), mine);
}

TEST(GalleryDesign, AppliedLookIsItsLookWithTheThemeFace) {
  // Has both a key colour and a face: when the theme brings maruGothic, mincho has to give way
  // while the colour stays.
  const KeyLook colours{.key = "18pro.burgundy", .face = KeyFace::mincho};
  const struct {
    const char* what;
    std::optional<KeyLook> look;
    std::optional<KeyFace> themeFace;
    KeyLook expected;
  } cases[] = {
      {"neither", std::nullopt, std::nullopt, KeyLook::standard()},
      {"theme face only", std::nullopt, KeyFace::heavy, KeyLook{.face = KeyFace::heavy}},
      {"look only", colours, std::nullopt, colours},
      {"theme face wins over the look's", colours, KeyFace::maruGothic,
       KeyLook{.key = "18pro.burgundy", .face = KeyFace::maruGothic}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GalleryDesign design{.theme = KeyTheme{.face = c.themeFace}, .look = c.look};
    EXPECT_EQ(design.appliedLook(), c.expected);
  }
}

} // namespace
} // namespace tessel
