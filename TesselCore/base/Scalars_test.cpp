#include "TesselCore/base/Scalars.h"

#include "TesselCore/base/CaseMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessel {
namespace {

TEST(Scalars, DecodesWithOneReplacementPerBadSequence) {
  const struct {
    std::string_view text;
    std::vector<char32_t> expected;
  } cases[] = {
      {"", {}},
      {"a\u00E9が😀", {U'a', U'\u00E9', U'が', U'😀'}},
      {std::string_view("a\0b", 3), {U'a', U'\0', U'b'}},
      {"a\xffz", {U'a', 0xFFFD, U'z'}},
      {"\xe3\x81", {0xFFFD}},                                 // truncated: one maximal subpart
      {"\xf0\x9f\x98x", {0xFFFD, U'x'}},                      // truncated emoji before x
      {"\xc0\xaf", {0xFFFD, 0xFFFD}},                         // overlong: C0 starts nothing
      {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},             // an encoded surrogate
      {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}, // above U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(scalars(c.text), c.expected);
  }
}

TEST(Scalars, EncodesValidScalarsAndReplacesTheRest) {
  const std::vector<char32_t> valid = {U'a',   0x7F,    0x80, 0x7FF,    0x800, U'が',
                                       0xFFFF, 0x10000, U'😀', 0x10FFFF, 0};
  EXPECT_EQ(scalars(fromScalars(valid)), valid);
  EXPECT_EQ(fromScalars({0xD800, U'a', 0xDFFF, 0x110000, 0xFFFFFFFF}), "\uFFFDa\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(fromScalar(U'が'), "が");
  EXPECT_EQ(fromScalar(U'😀'), "😀");
  EXPECT_EQ(fromScalar(0), std::string(1, '\0'));
  EXPECT_EQ(fromScalar(0xDC00), "\uFFFD");
}

TEST(Scalars, TellsWellFormedUtf8FromEverythingElse) {
  const struct {
    std::string text;
    bool wellFormed;
  } cases[] = {
      {"", true},
      {"plain ascii", true},
      {"かな、漢字 and 🇯🇵", true},
      {"\xF4\x8F\xBF\xBF", true},             // U+10FFFF
      {"a\xff", false},                       // a byte that never starts a sequence
      {"\xE3\x81", false},                    // cut short
      {"\xC0\xAF", false},                    // overlong "/"
      {"\xED\xA0\x80", false},                // a surrogate
      {"\xF4\x90\x80\x80", false},            // above U+10FFFF
      {std::string("nul\0inside", 10), true}, // NUL is a scalar like any other
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isWellFormedUtf8(c.text), c.wellFormed);
  }
}

TEST(Scalars, ClassifiesByGeneralCategory) {
  enum : unsigned {
    letter = 1,
    digit = 2,
    space = 4,
    newline = 8,
    punctuation = 16,
    symbol = 32,
    number = 64,
  };
  const struct {
    char32_t scalar;
    unsigned classes;
  } cases[] = {
      {U'a', letter},
      {U'が', letter},
      {U'ー', letter},  // Lm
      {0x3099, letter}, // combining voiced mark: M counts as letter
      {0x0301, letter}, // combining acute
      {U'7', digit | number},
      {0x0663, digit | number}, // Arabic-Indic three
      {0xFF11, digit | number}, // full-width one
      {0x00B2, number},         // superscript two is No, not Nd
      {0x216B, number},         // Roman numeral twelve is Nl
      {U' ', space},
      {U'\t', space},
      {0x00A0, space}, // no-break space
      {0x3000, space}, // ideographic space
      {U'\n', newline},
      {U'\r', newline},
      {0x000B, newline},
      {0x000C, newline},
      {0x0085, newline},
      {0x2028, newline},
      {0x2029, newline}, // Zp, and only a newline
      {U'.', punctuation},
      {U'-', punctuation},
      {U'、', punctuation},
      {U'「', punctuation},
      {U'・', punctuation},
      {U'+', symbol},
      {U'$', symbol},
      {U'^', symbol},
      {0x309B, symbol}, // spacing voiced mark is Sk
      {U'©', symbol},
      {U'😀', symbol},
      {0x0000, 0},
      {0x200D, 0}, // ZWJ is Cf
      {0xD800, 0},
      {0x110000, 0},
      {0xFFFFFFFF, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.scalar));
    EXPECT_EQ(isLetter(c.scalar), (c.classes & letter) != 0);
    EXPECT_EQ(isDecimalDigit(c.scalar), (c.classes & digit) != 0);
    EXPECT_EQ(isNumber(c.scalar), (c.classes & number) != 0);
    EXPECT_EQ(isWhitespace(c.scalar), (c.classes & space) != 0);
    EXPECT_EQ(isNewline(c.scalar), (c.classes & newline) != 0);
    EXPECT_EQ(isWhitespaceOrNewline(c.scalar), (c.classes & (space | newline)) != 0);
    EXPECT_EQ(isPunctuation(c.scalar), (c.classes & punctuation) != 0);
    EXPECT_EQ(isSymbol(c.scalar), (c.classes & symbol) != 0);
  }
}

TEST(Scalars, TrimsWhitespaceAndNewlinesAtBothEnds) {
  const struct {
    std::string_view text;
    std::string_view expected;
  } cases[] = {
      {"  a b \n", "a b"},
      {"\u3000あ\u3000", "あ"},
      {"\u00A0x\u2028\u0085", "x"},
      {"\t\r\n ", ""},
      {"", ""},
      {"a", "a"},
      {"x\u0301 ", "x\u0301"},
      {" \xff ", "\xff"},
      {"a\xe3\x80", "a\xe3\x80"},     // a truncated ideographic space is not space
      {"x\u3000\x80", "x\u3000\x80"}, // nor is one followed by a stray trail byte
      {"\x80\x80\x80\x80 ", "\x80\x80\x80\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(trimmedWhitespaceAndNewlines(c.text), c.expected);
  }
}

TEST(CaseMapping, MapsFullyAndIndependentOfLocale) {
  const struct {
    std::string_view text;
    std::string_view lower;
    std::string_view upper;
  } cases[] = {
      {"Hello, World 123", "hello, world 123", "HELLO, WORLD 123"},
      {"Straße", "straße", "STRASSE"},
      {"ΟΔΟΣ", "οδος", "ΟΔΟΣ"},        // final sigma in context
      {"Iı", "iı", "II"},              // root locale, not Turkish
      {"\u0130", "i\u0307", "\u0130"}, // dotted capital I keeps its dot as a mark
      {"\uFB01", "\uFB01", "FI"},
      {"\u0149", "\u0149", "\u02BCN"},
      {"\u01C5", "\u01C6", "\u01C4"}, // title-case digraph
      {"ＡＢｃ", "ａｂｃ", "ＡＢＣ"},
      {"カなー漢", "カなー漢", "カなー漢"},
      {"A\xffz", "a\xffz", "A\xffZ"}, // ill-formed bytes are kept
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(lowercased(c.text), c.lower);
    EXPECT_EQ(uppercased(c.text), c.upper);
  }
}

TEST(CaseMapping, SimpleMappingKeepsEachScalarOneScalar) {
  const struct {
    std::string_view text;
    std::string_view lower;
    std::string_view upper;
  } cases[] = {
      {"aQ1", "aq1", "AQ1"},
      {"Straße", "straße", "STRAßE"},
      {"\u0149", "\u0149", "\u0149"},
      {"\u01C5", "\u01C6", "\u01C4"},
      {"e\u0301", "e\u0301", "E\u0301"},
      {"あ", "あ", "あ"},
      {"A\xffz", "a\xffz", "A\xffZ"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(simpleLowercased(c.text), c.lower);
    EXPECT_EQ(simpleUppercased(c.text), c.upper);
  }
}

} // namespace
} // namespace tessel
