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
// whose low 18 bits are the set of its classes, bit i for the i-th name, and bit 30 whether its
// first class groups.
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
    constexpr unsigned groupBit = 30;
    const bool groups = (info >> groupBit & 1U) != 0;
    // char.def lets SPACE group as well; MeCab skips it before a word, so it begins none.
    const std::uint16_t grouping = groupingClasses | spaceClass;
    if (characterClassesOf(scalar) != expected ||
        ((characterClassesOf(scalar) & grouping) != 0) != groups) {
      ++differences;
      ADD_FAILURE() << std::hex << "U+" << static_cast<std::uint32_t>(scalar) << ": "
                    << characterClassesOf(scalar) << " against the dictionary's " << expected
                    << (groups ? ", which groups" : ", which does not group");
    }
  }
  // MeCab reads a scalar above U+FFFF as U+0000.
  for (const char32_t scalar : {U'\U0001F600', U'\U00020B9F', U'\U0010FFFF'}) {
    EXPECT_EQ(characterClassesOf(scalar), defaultClass)
        << std::hex << static_cast<std::uint32_t>(scalar);
  }
}

std::string repeated(std::string_view pattern, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += pattern;
  }
  return text;
}

TEST(CharacterClasses, GroupsAreCutAsMecabChainsThem) {
  constexpr std::size_t every = 128;
  // Offsets before every 128th character of a group, three bytes a character below.
  constexpr std::size_t bytes = 3;
  const std::vector<std::size_t> threeByteCuts = {bytes * 128, bytes * 256, bytes * 384};
  const struct {
    std::string_view name;
    std::string text;
    std::vector<std::size_t> cuts;
  } cases[] = {
      // One class.
      {"a", repeated("a", 300), {128, 256}},
      {"ア", repeated("ア", 400), threeByteCuts},
      // Each character shares a class with the one before it, the whole run none: 一 and 〇
      // share KANJINUMERIC, 〇 and ！ SYMBOL.
      {"一〇！〇", repeated("一〇！〇", 100), threeByteCuts},
      // Kanji numerals run on into kanji, which share KANJI with 一.
      {"一京", repeated("一京", 200), threeByteCuts},
      // A group begins at its first character of a class that groups: kanji before it are not
      // in it.
      {"京 then 一京", repeated("京", 10) + repeated("一京", 150), {bytes * 138, bytes * 266}},
      // Kanji alone make no group; neither does white space, which ends one.
      {"京", repeated("京", 400), {}},
      {"a and spaces",
       repeated("a", 127) + " " + repeated("a", 127) + "\n" + repeated("a", 127),
       {}},
      // Letters, digits and symbols share no class: each character is a group of its own.
      {"a1!", repeated("a1!", 200), {}},
      {"あア", repeated("あア", 200), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(groupCuts(c.text, every), c.cuts) << c.name;
    EXPECT_EQ(holdsGroupLongerThan(c.text, every), !c.cuts.empty()) << c.name;
  }
}

} // namespace
} // namespace tessel::JapaneseTokenizer
