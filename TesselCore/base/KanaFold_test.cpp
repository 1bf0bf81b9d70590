/*
 * Pins the folds between hiragana and katakana at compile time, over whole texts and against each
 * other. The scalar overloads are checked first by static_assert and later serve as the reference
 * for the text overloads, which take another path and rewrite UTF-8 in place. hasNonHiragana works
 * on raw bytes, so it is compared with plain scalar ranges over all of Unicode. The last test
 * chains hiraganaScalars and hasNonHiragana, the order in which a katakana reading can pass.
 */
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
// U+30A0 and U+30F7 are the neighbours of the range U+30A1..U+30F6, so a bound that is off by one
// stops the build here.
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
  // These half-width scalars lie outside both ranges, so both text folds must copy them unchanged.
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

  // Holds for each scalar of the hiragana range: U+3041 goes to U+30A1, 0x60 higher, and back
  // again.
  for (char32_t c = 0x3041; c <= 0x3096; ++c) {
    EXPECT_EQ(katakanaToHiragana(hiraganaToKatakana(c)), c);
  }
}

TEST(KanaFold, HiraganaScalars) {
  const FoldCase cases[] = {
      {"カタカナ", "かたかな"},
      {"ヴ", "\u3094"},
      {"ヵヶ", "\u3095\u3096"},
      {"ァ", "ぁ"},
      {"ヷーｶ漢・ヽヾ", "ヷーｶ漢・ヽヾ"}, // outside the convertible range
      {"aカ ー漢キ・", "aか ー漢き・"},   // mixed: every other scalar keeps its place
      {"が", "が"},
      {"ガ\u3099", "が\u3099"},
      {"カ\xffカ", "か\uFFFDか"}, // one replacement per ill-formed sequence
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from));
    const std::vector<char32_t> result = hiraganaScalars(c.from);
    EXPECT_EQ(result, scalars(c.to));
    // Counts scalars, not bytes: カ\xffカ is seven bytes but three scalars, the bad byte counting as
    // one.
    EXPECT_EQ(result.size(), scalars(c.from).size());
  }
  // The fold agrees with the text fold over the whole kana block.
  std::vector<char32_t> block;
  for (char32_t c = 0x3000; c <= 0x30FF; ++c) {
    block.push_back(c);
  }
  EXPECT_EQ(fromScalars(hiraganaScalars(fromScalars(block))),
            katakanaToHiragana(fromScalars(block)));
}

TEST(KanaFold, HasNonHiragana) {
  const struct {
    std::string_view text;
    bool expected;
  } cases[] = {
      {"とうきょう", false},   {"らーめん", false}, {"", false},
      {"\u3041\u3096", false},                   // both ends of the range
      {"ラーメン", true},      {"\u309D", true}, // ゝ lies outside the range
      {"\u3040", true},        {"\u3097", true},    {"か な", true},
      {"かな\u3000", true},    {"かなa", true}, // only the last scalar is not hiragana
      {"か\u3099", true},                       // a combining mark is not hiragana
      {"かな\xff", true},      {"ー", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(hasNonHiragana(c.text), c.expected);
  }
}

TEST(KanaFold, HasNonHiraganaAgreesWithTheRangesForEveryScalar) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates are no scalars and have no well-formed UTF-8, so there is no text to test.
    if (c >= 0xD800 && c <= 0xDFFF) {
      continue;
    }
    const bool hiragana = (c >= 0x3041 && c <= 0x3096) || c == 0x30FC;
    const std::string text = fromScalar(c);
    // ASSERT stops at the first mismatch; EXPECT could print a message for each of more than a
    // million scalars.
    ASSERT_EQ(hasNonHiragana(text), !hiragana) << std::hex << static_cast<unsigned>(c);
    // Between two hiragana a one-byte scalar gives seven bytes, which the length test refuses,
    // while a three-byte one gives nine and is judged by its own bytes at offset 3.
    ASSERT_EQ(hasNonHiragana("か" + text + "な"), !hiragana)
        << std::hex << static_cast<unsigned>(c);
  }
}

TEST(KanaFold, KatakanaReadingPassesOnlyAfterFolding) {
  const struct {
    std::string_view reading;
    bool passesAfterFold;
  } cases[] = {
      {"ラーメン", true},     {"トウキョウ", true},
      {"ヴァイオリン", true}, {"ジョン・スミス", false}, // the middle dot stays
      {"ヷイン", false},                                 // so does a voiced wa-row letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reading));
    // Each reading holds katakana letters, so it must be refused before the fold; otherwise the
    // next check would not show that folding made the difference.
    EXPECT_TRUE(hasNonHiragana(c.reading));
    // ラーメン becomes らーめん, whose long-vowel mark is allowed. The middle dot is E3 83 BB, one below
    // the allowed E3 83 BC, so it still fails.
    EXPECT_EQ(!hasNonHiragana(fromScalars(hiraganaScalars(c.reading))), c.passesAfterFold);
  }
}

} // namespace
} // namespace tessel
