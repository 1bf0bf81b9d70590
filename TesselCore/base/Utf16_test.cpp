#include "TesselCore/base/Utf16.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tessel {
namespace {

TEST(Utf16, LengthCountsCodeUnits) {
  const struct {
    std::string_view text;
    std::size_t expected;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"\u00E9が", 2},
      {"😀", 2},
      {"𠮷", 2},
      {"a😀b𠮷", 6},
      {"\xff", 1},         // one U+FFFD
      {"\xe3\x81", 1},     // a truncated sequence is one U+FFFD
      {"\xc0\xaf", 2},     // C0 never starts a sequence: two U+FFFD
      {"\xf0\x9f\x98", 1}, // a truncated emoji is one U+FFFD, not a pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(utf16Length(c.text), c.expected);
    EXPECT_EQ(toUtf16(c.text).size(), c.expected);
  }
}

TEST(Utf16, OffsetsMapBothWaysOnlyBetweenScalars) {
  // Bytes: a(0) 😀(1..4) が(5..7), end 8. Units: a(0) 😀(1, 2) が(3), end 4.
  const std::string_view text = "a😀が";
  const struct {
    std::size_t byteOffset = 0;
    std::optional<std::size_t> utf16Offset;
  } byteCases[] = {
      {0, 0},
      {1, 1},
      {2, std::nullopt},
      {4, std::nullopt},
      {5, 3},
      {6, std::nullopt},
      {7, std::nullopt},
      {8, 4},
      {9, std::nullopt},
  };
  for (const auto& c : byteCases) {
    SCOPED_TRACE(testing::Message() << "byte " << c.byteOffset);
    EXPECT_EQ(utf16Offset(text, c.byteOffset), c.utf16Offset);
  }

  const struct {
    std::size_t utf16Offset = 0;
    std::optional<std::size_t> byteOffset;
  } unitCases[] = {
      {0, 0}, {1, 1}, {2, std::nullopt}, {3, 5}, {4, 8}, {5, std::nullopt},
  };
  for (const auto& c : unitCases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.utf16Offset);
    EXPECT_EQ(byteOffsetOfUtf16(text, c.utf16Offset), c.byteOffset);
  }

  EXPECT_EQ(utf16Offset("", 0), 0u);
  EXPECT_EQ(byteOffsetOfUtf16("", 0), 0u);
}

TEST(Utf16, OffsetsRoundTripOverIllFormedText) {
  // Every scalar, each U+FFFD included, starts at an offset both ways, and so does the end.
  const struct {
    std::string_view text;
    std::size_t offsets;
  } cases[] = {
      {"a\xff😀\xe3\x81が\xc0\xaf", 8},
      {"\xf0\x9f\x98x𠮷", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    std::size_t fromBytes = 0;
    for (std::size_t byte = 0; byte <= c.text.size(); ++byte) {
      if (const auto unit = utf16Offset(c.text, byte)) {
        ++fromBytes;
        EXPECT_EQ(byteOffsetOfUtf16(c.text, *unit), byte);
      }
    }
    std::size_t fromUnits = 0;
    for (std::size_t unit = 0; unit <= utf16Length(c.text); ++unit) {
      if (const auto byte = byteOffsetOfUtf16(c.text, unit)) {
        ++fromUnits;
        EXPECT_EQ(utf16Offset(c.text, *byte), unit);
      }
    }
    EXPECT_EQ(fromBytes, c.offsets);
    EXPECT_EQ(fromUnits, c.offsets);
  }
}

TEST(Utf16, ConvertsBothWays) {
  EXPECT_EQ(toUtf16("a\u00E9が😀𠮷"), u"a\u00E9が😀𠮷");
  EXPECT_EQ(fromUtf16(u"a\u00E9が😀𠮷"), "a\u00E9が😀𠮷");
  EXPECT_EQ(toUtf16(""), u"");
  EXPECT_EQ(fromUtf16(u""), "");
  EXPECT_EQ(toUtf16(std::string_view("a\0b", 3)), std::u16string_view(u"a\0b", 3));
}

TEST(Utf16, IllFormedInputBecomesReplacementCharacters) {
  EXPECT_EQ(toUtf16("a\xffz\xe3\x81"), u"a\uFFFDz\uFFFD");
  const struct {
    std::u16string_view units;
    std::string_view expected;
  } cases[] = {
      {u"a\xD800z", "a\uFFFDz"},         // lone lead surrogate
      {u"a\xDE00z", "a\uFFFDz"},         // lone trail surrogate
      {u"\xDE00\xD83D", "\uFFFD\uFFFD"}, // a pair in the wrong order
      {u"😀\xD83D", "😀\uFFFD"},           // lead surrogate at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expected));
    EXPECT_EQ(fromUtf16(c.units), c.expected);
  }
}

} // namespace
} // namespace tessel
