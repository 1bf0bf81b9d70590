/*
 * Tables of texts fix the edges of the two kana ranges, where neighbouring characters are easily
 * let in or shut out by mistake.
 */
#include "TesselCore/words/book/KanaText.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tessel {
namespace {

// ヷ and ヺ sit at the upper end of the range. The last case holds two bytes of a three-byte
// sequence.
TEST(KanaText, KatakanaMeansFullWidthKatakanaAndTheLongMarkOnly) {
  const struct {
    std::string_view text;
    bool nonKatakana;
  } cases[] = {
      {"", false},        {"ヴァイオリン", false}, {"ー", false},
      {"ヷヺ", false},    {"ｶﾀｶﾅ", true},          {"・", true},
      {"カタかな", true}, {"カタ カナ", true},     {"\xE3\x82", true}, // cut UTF-8
  };
  for (const auto& item : cases) {
    EXPECT_EQ(hasNonKatakana(item.text), item.nonKatakana) << item.text;
  }
}

// A combining voiced mark alone, U+3099, is inside the block.
TEST(KanaText, HiraganaBlockIncludesIterationMarksButNotTheLongMark) {
  const struct {
    std::string_view text;
    bool nonHiragana;
  } cases[] = {
      {"", false},  {"ひらがな", false}, {"ゝゞゟ", false}, {"\u3099", false},
      {"ー", true}, {"カ", true},        {"a", true},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(hasNonHiraganaBlock(item.text), item.nonHiragana) << item.text;
  }
}

} // namespace
} // namespace tessel
