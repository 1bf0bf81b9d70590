/*
 * Covers the text forms of a theme: parsing a colour string, reading a theme from JSON and writing
 * it back. Reading is lenient, so a bad value is dropped or replaced while the usable fields
 * beside it are kept. Palette and draw are the exception, as they are repaired together. The last
 * test closes the loop by encoding a full theme and decoding it to an equal one.
 */
#include "TesselCore/look/KeyTheme.h"

#include <gtest/gtest.h>

#include "TesselCore/look/ThemeColor.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TEST(ThemeColor, ParsesSixOrEightHexDigitsAfterTrimmingBlanksAndOneHash) {
  // Digit pairs run red, green, blue and then optional alpha: "ff800080" gives 1, 128/255 and 0
  // with alpha 128/255, while six digits mean alpha 1.
  const LookRGB orange{1, 128.0 / 255, 0};
  const struct {
    const char* text;
    std::optional<ThemeColor> expected;
  } cases[] = {
      {"#FF8000", ThemeColor{orange, 1}},
      {"ff800080", ThemeColor{orange, 128.0 / 255}},
      {" #FF8000 ", ThemeColor{orange, 1}},
      {"\t\u3000#ff8000\u00A0", ThemeColor{orange, 1}},
      {"#FfFfFf00", ThemeColor{{1, 1, 1}, 0}},
      {"#FF8000\n", std::nullopt}, // line breaks are not blanks
      {"#FFF", std::nullopt},
      {"#FF80000", std::nullopt},
      {"#FF800G", std::nullopt},
      {"+F8000", std::nullopt},
      {"-F8000", std::nullopt},
      {"##FF8000", std::nullopt},
      {"#", std::nullopt},
      {"", std::nullopt},
      {"FF 8000", std::nullopt},
      {"ＦＦ８０００", std::nullopt}, // full-width digits are not hexadecimal digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ThemeColor::fromHex(c.text), c.expected);
  }
}

TEST(KeyTheme, ReadingNeverFailsAndRepairsWhatItCannotResolve) {
  // Expected when the palette id is unknown, when draw is a string without a palette, or when draw
  // is an unknown name. The pair is then replaced as a whole, so a valid "sakura" is lost beside
  // "sparkle". A draw of the wrong type, such as 7, just counts as unset and leaves "sakura"
  // alone.
  const KeyTheme fallbackLook{.palette = "ame", .draw = DrawStyle::fill};
  const struct {
    const char* json;
    KeyTheme expected;
  } cases[] = {
      {R"({"style":"glass"})", KeyTheme{.style = KeyStyle::glass}},
      {R"({"style":"sparkle"})", KeyTheme{}},
      {R"({"style":7,"shape":"lines"})", KeyTheme{.shape = KeyShape::lines}},
      {R"({"shape":"zigzag"})", KeyTheme{.shape = KeyShape::filled}},
      {R"({"shape":5})", KeyTheme{.shape = KeyShape::filled}},
      {R"({"shape":null})", KeyTheme{}},
      {R"({"key":"red","plate":"#F77E39"})", KeyTheme{.plate = "#F77E39"}},
      // Colour texts are kept exactly as written.
      {R"({"enter":" #ff800080 ","accent":"123abc","text":1})",
       KeyTheme{.enter = " #ff800080 ", .accent = "123abc"}},
      {R"({"function":"#000","enterText":"#0000000","pressed":"#FFFFFF"})",
       KeyTheme{.pressed = "#FFFFFF"}},
      {R"({"face":"mincho"})", KeyTheme{.face = KeyFace::mincho}},
      {R"({"face":"comic"})", KeyTheme{}},
      {R"({"palette":"sakura","draw":"glass"})",
       KeyTheme{.palette = "sakura", .draw = DrawStyle::glass}},
      {R"({"palette":"sakura","draw":"float"})",
       KeyTheme{.palette = "sakura", .draw = DrawStyle::float_}},
      {R"({"palette":"sakura"})", KeyTheme{.palette = "sakura"}},
      {R"({"palette":"sakura","draw":7})", KeyTheme{.palette = "sakura"}},
      {R"({"palette":"sakura","draw":"sparkle"})", fallbackLook},
      {R"({"palette":"Sakura","draw":"glass"})", fallbackLook},
      {R"({"palette":"nowhere"})", fallbackLook},
      {R"({"draw":"glass"})", fallbackLook},
      {R"({"draw":"sparkle","style":"slab","key":"#112233"})",
       KeyTheme{
           .style = KeyStyle::slab, .key = "#112233", .palette = "ame", .draw = DrawStyle::fill}},
      {R"({"palette":3,"draw":null})", KeyTheme{}},
      {R"([])", KeyTheme{}},
      {R"("glass")", KeyTheme{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Unset and repaired differ for shape: null leaves it empty, but "zigzag" or 5 becomes filled.
    // A document that is not an object reads as an empty theme.
    EXPECT_EQ(decodeJson<KeyTheme>(c.json), c.expected);
  }
}

TEST(KeyTheme, WritesStyleAlwaysAndReadsEveryFieldBack) {
  EXPECT_EQ(encodeJson(KeyTheme{}), R"({"style":"standard"})");

  // The palette id and colour texts must be ones that reading accepts, or the repair would alter
  // them. The key without a hash and the enter with a leading blank show that the spelling
  // survives the trip.
  const KeyTheme full{
      .style = KeyStyle::neonEdge,
      .shape = KeyShape::letters,
      .plate = "#101010",
      .key = "202020",
      .function = "#303030ff",
      .enter = " #404040",
      .text = "#505050",
      .enterText = "#606060",
      .pressed = "#707070",
      .accent = "#808080",
      .face = KeyFace::kakuGothic,
      .palette = "yoichi",
      .draw = DrawStyle::keycap,
  };
  const auto text = encodeJson(full);
  // Must stop the test on failure, because the next lines dereference text.
  ASSERT_TRUE(text);
  // One member for each of the 13 fields set above.
  EXPECT_EQ(Json::parse(*text).size(), 13u);
  EXPECT_EQ(decodeJson<KeyTheme>(*text), full);
}

} // namespace
} // namespace tessel
