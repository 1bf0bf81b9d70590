/*
 * Checks the keysym conversions as pure functions, mostly through tables of inputs and expected
 * results. The first two tests cover the text that typing leaves in a field, the others the
 * keysyms for scalars, whole texts and key names. SCOPED_TRACE names the failing row, as the loops
 * share their assertions.
 */
#include "Quillon/platform/linux/Keysyms.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

namespace quillon {
namespace {

using namespace std::string_view_literals;

TEST(KeysymsText, IsWhatTypingInsertsUnlessItPressesReturnOrTab) {
  // The sv literal carries its length, so the text goes on past the NUL; NUL and escape are
  // dropped without making the result absent.
  EXPECT_EQ(Keysyms::insertedByTyping("a\0b\x1B😀"sv), "ab😀");
  EXPECT_EQ(Keysyms::insertedByTyping("a\nb"), std::nullopt);
  EXPECT_EQ(Keysyms::insertedByTyping("a\tb"), std::nullopt);
  EXPECT_EQ(Keysyms::insertedByTyping(""), "");
}

TEST(KeysymsText, ShowsInAMultiLineFieldWithEachLineBreakAsALineFeed) {
  EXPECT_EQ(Keysyms::shownByTyping("first line\nsecond line\n\nfourth tab\tend"),
            "first line\nsecond line\n\nfourth tab\tend");
  // CR LF collapses to one line feed, but LF followed by CR stays two, so the blank line before
  // "d" is expected.
  EXPECT_EQ(Keysyms::shownByTyping("a\r\nb\rc\n\rd"), "a\nb\nc\n\nd");
  EXPECT_EQ(Keysyms::shownByTyping("\xC3\xA9\0\x1B😀"sv), "\xC3\xA9😀");
}

TEST(Keysyms, MapCharactersToTheKeysymsThatTypeThem) {
  const struct {
    char32_t scalar;
    unsigned long keysym;
  } cases[] = {
      {U'\n', XK_Return},
      {U'\r', XK_Return},
      {U'\t', XK_Tab},
      {U' ', XK_space},
      {U'A', XK_A},
      {U'~', XK_asciitilde},
      {U'\u00A0', XK_nobreakspace},
      {U'é', XK_eacute},
      {U'ÿ', XK_ydiaeresis},
      {U'\u0100', 0x01000100},
      {U'あ', 0x01003042},
      {U'😀', 0x0101F600},
      {U'\u0000', NoSymbol},
      {U'\u001B', NoSymbol},
      {U'\u007F', NoSymbol},
      {U'\u0085', NoSymbol},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(static_cast<unsigned>(testCase.scalar));
    EXPECT_EQ(Keysyms::keysymFor(testCase.scalar), testCase.keysym);
    if (testCase.keysym != NoSymbol && testCase.keysym != XK_Return && testCase.keysym != XK_Tab) {
      // The way back is checked on the same rows, so a range changed in only one of the two
      // functions fails here.
      EXPECT_EQ(Keysyms::insertedBy(testCase.keysym), testCase.scalar);
    } else {
      EXPECT_EQ(Keysyms::insertedBy(testCase.keysym), std::nullopt);
    }
  }
  // Keysyms that keysymFor never gives type no scalar the field could show.
  for (const unsigned long other :
       {0x01000041ul, 0x01110000ul, static_cast<unsigned long>(XK_KP_Enter)}) {
    // The first is "A" in Unicode form, for which keysymFor gives the plain 0x41; the second
    // decodes to 0x110000, one past the last scalar; the keypad's Enter lies outside both the
    // Latin-1 and the Unicode ranges.
    SCOPED_TRACE(other);
    EXPECT_EQ(Keysyms::insertedBy(other), std::nullopt);
  }
}

TEST(Keysyms, TypeACarriageReturnAndLineFeedAsOneReturnAndDropControls) {
  const struct {
    const char* what;
    // A std::string rather than a C string, so that the rows with a NUL can give their length and
    // keep the bytes after it.
    std::string text;
    std::vector<unsigned long> expected;
  } cases[] = {
      {"CR LF", "a\r\nb", {XK_a, XK_Return, XK_b}},
      {"LF", "a\nb", {XK_a, XK_Return, XK_b}},
      {"lone CR", "a\rb", {XK_a, XK_Return, XK_b}},
      {"LF CR", "\n\r", {XK_Return, XK_Return}},
      {"CR CR LF", "\r\r\n", {XK_Return, XK_Return}},
      {"CR LF LF", "\r\n\n", {XK_Return, XK_Return}},
      {"NUL and escape", std::string("x\0y\x1Bz", 5), {XK_x, XK_y, XK_z}},
      {"CR, NUL, LF", std::string("\r\0\n", 3), {XK_Return, XK_Return}},
      {"four UTF-8 bytes", "😀", {0x0101F600}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    EXPECT_EQ(Keysyms::keysymsFor(testCase.text), testCase.expected);
  }
}

TEST(Keysyms, NameTheKeysOfTheSixKeyNamesAndNoOthers) {
  const struct {
    const char* name = nullptr;
    std::optional<unsigned long> keysym;
  } cases[] = {
      {"return", XK_Return},
      {"delete", XK_BackSpace},
      {"left", XK_Left},
      {"right", XK_Right},
      {"up", XK_Up},
      {"down", XK_Down},
      {"Return", std::nullopt},
      {"backspace", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // The match is exact: "Return" differs from "return" only in case and is absent, as is the
    // empty name.
    EXPECT_EQ(Keysyms::keysymForKeyName(testCase.name), testCase.keysym);
  }
}

} // namespace
} // namespace quillon
