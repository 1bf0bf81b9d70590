#include "TesselCore/base/Ascii.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tessel {
namespace {

// Every class against the C library's in the "C" locale: over every byte value (those above
// 0x7F are negative chars) and, for UTF-16 units and scalars, a little beyond.
template <CodeUnit Unit> void expectClassesOfTheCLocale() {
  const int end = sizeof(Unit) == 1 ? 0x100 : 0x300;
  for (int value = 0; value < end; ++value) {
    SCOPED_TRACE(value);
    const auto unit = static_cast<Unit>(value);
    const bool ascii = value < 0x80;
    EXPECT_EQ(isAscii(unit), ascii);
    EXPECT_EQ(isAsciiDigit(unit), ascii && std::isdigit(value) != 0);
    EXPECT_EQ(isAsciiUpper(unit), ascii && std::isupper(value) != 0);
    EXPECT_EQ(isAsciiLower(unit), ascii && std::islower(value) != 0);
    EXPECT_EQ(isAsciiLetter(unit), ascii && std::isalpha(value) != 0);
    EXPECT_EQ(isAsciiLetterOrDigit(unit), ascii && std::isalnum(value) != 0);
    EXPECT_EQ(asciiLower(unit), ascii ? static_cast<Unit>(std::tolower(value)) : unit);
    EXPECT_EQ(asciiUpper(unit), ascii ? static_cast<Unit>(std::toupper(value)) : unit);
  }
}

TEST(Ascii, ClassesMatchTheCLocaleForBytesUnitsAndScalars) {
  expectClassesOfTheCLocale<char>();
  expectClassesOfTheCLocale<char16_t>();
  expectClassesOfTheCLocale<char32_t>();
  // A scalar whose low byte is ASCII is not ASCII.
  EXPECT_FALSE(isAsciiDigit(U'\U00010030'));
  EXPECT_FALSE(isAsciiLetter(u'\uFF21'));
}

TEST(Ascii, TextsAreAsciiOrDigitsWhenEveryByteIs) {
  const struct {
    std::string text;
    bool ascii;
    bool digits;
  } cases[] = {
      {"", true, true},
      {"0123456789", true, true},
      {"12a", true, false},
      {"a b\x7f", true, false},
      {"１２", false, false},
      {"12\xe3", false, false},
      {std::string("1\0002", 3), true, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.text);
    EXPECT_EQ(isAscii(each.text), each.ascii);
    EXPECT_EQ(isAsciiDigits(each.text), each.digits);
  }
  static_assert(isAsciiDigits("2026") && !isAscii("日本"));
}

} // namespace
} // namespace tessel
