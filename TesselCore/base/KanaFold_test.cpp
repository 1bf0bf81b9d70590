#include "TesselCore/base/KanaFold.h"

#include "TesselCore/base/Scalars.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessel {
namespace {

static_assert(katakanaToHiragana(U'ア') == U'あ');
static_assert(katakanaToHiragana(U'\u30A1') == U'\u3041');
static_assert(katakanaToHiragana(U'\u30F6') == U'\u3096');
static_assert(katakanaToHiragana(U'\u30A0') == U'\u30A0');
static_assert(katakanaToHiragana(U'\u30F7') == U'\u30F7');
static_assert(hiraganaToKatakana(U'あ') == U'ア');
static_assert(hiraganaToKatakana(U'\u3040') == U'\u3040');
static_assert(hiraganaToKatakana(U'\u3097') == U'\u3097');

struct FoldCase {
  std::string_view from;
  std::string_view to;
};

TEST(KanaFold, KatakanaToHiragana) {
  const FoldCase cases[] = {
      {"カタカナ", "かたかな"},
      {"ァヴ", "ぁ\u3094"},
      {"ヵヶ", "\u3095\u3096"},
      {"ガ\u3099", "が\u3099"},
      {"ABCカ漢ー", "ABCか漢ー"},
      {"カ\xffカ", "か\xffか"}, // ill-formed bytes are copied
      {"ヷヸヹヺ", "ヷヸヹヺ"},
      {"ー・ヽヾ゠", "ー・ヽヾ゠"},
      {"ｶｰ", "ｶｰ"},
      {"漢字", "漢字"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from));
    EXPECT_EQ(katakanaToHiragana(c.from), c.to);
  }
}

TEST(KanaFold, HiraganaToKatakana) {
  const FoldCase cases[] = {
      {"かたかな", "カタカナ"},   {"ぁ\u3094", "ァヴ"},
      {"\u3095\u3096", "ヵヶ"},   {"か\u3099", "カ\u3099"},
      {"abcか漢ー", "abcカ漢ー"}, {"ゝゞゟ\u309B\u309C", "ゝゞゟ\u309B\u309C"},
      {"ー・", "ー・"},           {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from));
    EXPECT_EQ(hiraganaToKatakana(c.from), c.to);
  }
}

TEST(KanaFold, TextFoldsAgreeWithScalarFolds) {
  // Everything from U+3000 to U+30FF and the half-width katakana block, folded as text and
  // scalar by scalar.
  std::vector<char32_t> all;
  for (char32_t c = 0x3000; c <= 0x30FF; ++c) {
    all.push_back(c);
  }
  for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) {
    all.push_back(c);
  }
  std::vector<char32_t> toHiragana;
  std::vector<char32_t> toKatakana;
  for (const char32_t c : all) {
    toHiragana.push_back(katakanaToHiragana(c));
    toKatakana.push_back(hiraganaToKatakana(c));
  }
  const std::string text = fromScalars(all);
  EXPECT_EQ(katakanaToHiragana(text), fromScalars(toHiragana));
  EXPECT_EQ(hiraganaToKatakana(text), fromScalars(toKatakana));

  for (char32_t c = 0x3041; c <= 0x3096; ++c) {
    EXPECT_EQ(katakanaToHiragana(hiraganaToKatakana(c)), c);
  }
}

} // namespace
} // namespace tessel
