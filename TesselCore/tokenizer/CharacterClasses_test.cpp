#include "TesselCore/tokenizer/CharacterClasses.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tessel::JapaneseTokenizer {
namespace {

// The classes as MeCab reads them: the dictionary's compiled char.def (char.bin) holds the
// number of classes, their names in 32 bytes each, and for each scalar below U+FFFF four bytes
// whose low 18 bits are the set of its classes, bit i for the i-th name.
constexpr std::string_view compiledClasses = "/var/lib/mecab/dic/ipadic-utf8/char.bin";

TEST(CharacterClasses, AreThoseOfTheInstalledDictionaryForEveryScalar) {
  std::ifstream file{std::string(compiledClasses), std::ios::binary};
  ASSERT_TRUE(file) << compiledClasses << ": install mecab-ipadic-utf8 (scripts/install-deps)";
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::uint32_t classCount = 0;
  ASSERT_GE(bytes.size(), sizeof classCount);
  std::memcpy(&classCount, bytes.data(), sizeof classCount);
  constexpr std::size_t nameBytes = 32;
  constexpr std::size_t scalarCount = 0xFFFF;
  const std::size_t tableStart = sizeof classCount + classCount * nameBytes;
  ASSERT_EQ(bytes.size(), tableStart + scalarCount * sizeof(std::uint32_t));

  const std::pair<std::string_view, std::uint16_t> names[] = {
      {"DEFAULT", defaultClass},   {"SPACE", spaceClass},       {"KANJI", kanjiClass},
      {"SYMBOL", symbolClass},     {"NUMERIC", numericClass},   {"ALPHA", alphaClass},
      {"HIRAGANA", hiraganaClass}, {"KATAKANA", katakanaClass}, {"KANJINUMERIC", kanjiNumericClass},
      {"GREEK", greekClass},       {"CYRILLIC", cyrillicClass},
  };
  std::vector<std::uint16_t> bitOfIndex;
  for (std::uint32_t index = 0; index < classCount; ++index) {
    const char* const name = bytes.data() + sizeof classCount + index * nameBytes;
    const std::string_view named(name, strnlen(name, nameBytes));
    std::uint16_t bit = 0;
    for (const auto& [known, knownBit] : names) {
      bit = known == named ? knownBit : bit;
    }
    ASSERT_NE(bit, 0) << "a class not in char.def as known: " << named;
    bitOfIndex.push_back(bit);
  }

  std::size_t differences = 0;
  for (char32_t scalar = 0; scalar < scalarCount && differences < 10; ++scalar) {
    std::uint32_t info = 0;
    std::memcpy(&info, bytes.data() + tableStart + scalar * sizeof info, sizeof info);
    std::uint16_t expected = 0;
    for (std::size_t index = 0; index < bitOfIndex.size(); ++index) {
      expected |= (info >> index & 1U) != 0 ? bitOfIndex[index] : 0;
    }
    if (characterClassesOf(scalar) != expected) {
      ++differences;
      ADD_FAILURE() << std::hex << "U+" << static_cast<std::uint32_t>(scalar) << ": "
                    << characterClassesOf(scalar) << " against the dictionary's " << expected;
    }
  }
  // MeCab reads a scalar above U+FFFF as U+0000.
  for (const char32_t scalar : {U'\U0001F600', U'\U00020B9F', U'\U0010FFFF'}) {
    EXPECT_EQ(characterClassesOf(scalar), defaultClass)
        << std::hex << static_cast<std::uint32_t>(scalar);
  }
}

} // namespace
} // namespace tessel::JapaneseTokenizer
