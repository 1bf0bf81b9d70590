/*
 * Checks the number code from normalising through values and tokens to restated numbers and their
 * removal, mostly with tables of a text and its expected result. Expected offsets count UTF-16
 * units of the normalised text, so they can differ from places in the text as given.
 */
#include "TesselCore/voice/cleanup/NumberTokens.h"

#include <gtest/gtest.h>

namespace tessel::TidyGuard {
namespace {

TEST(NumberTokens, NormalisesNumerals) {
  // Several rows must keep their spelling: 1万 5000.5 and 1万 5000万 because a point or a big unit
  // follows the digits, 百二十5 because 百 stands before the tens, and 二十55 because two digits follow.
  const struct {
    const char* text;
    const char* normalized;
  } cases[] = {
      {"３,５００円", "3,500円"},
      {"ＡＢＣ　１", "ABC　1"},
      {"1万 5000円", "1万5000円"},
      {"1万 5000.5", "1万 5000.5"},
      {"1万　5000", "1万5000"},
      {"1万 5000万", "1万 5000万"},
      {"二十 5", "25"},
      {"十3", "13"},
      {"三十9時", "39時"},
      {"百二十5", "百二十5"},
      {"二十55", "二十55"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalizedNumerals(c.text), c.normalized) << c.text;
  }
  // Two places in one text: the first shrinks from four characters to two, which must not shift
  // the second.
  EXPECT_EQ(joinKanjiTens("九十 9と十1"), "99と11");
}

TEST(NumberTokens, ValuesOfMatchedNumbers) {
  // The rows reach the different ways to a value: digits kept as text, decimals, kanji digit runs,
  // mixed numerals such as 三百三 (300 + 3), and both sides of the size limit.
  const struct {
    const char* matched;
    const char* value;
  } cases[] = {
      {"0120", "0120"},
      {"1,234", "1234"},
      {"3.5", "3.5"},
      {"二〇二六", "2026"},
      {"十", "10"},
      {"三千五百万", "35000000"},
      {"1万5000", "15000"},
      {"1.5万", "15000"},
      {"万", "10000"},
      {"百二十", "120"},
      {"1万2.5", "10002.5"},
      {",", "0"},
      {"二三", "23"},
      {"三百三", "303"},
      {"1.2.3万", "10000"},
      // Magnitudes of 9 × 10^18 or more give the matched text.
      {"9000000兆", "9000000兆"},
      {"8999999兆", "8999999000000000000"},
      {"9,000,000兆", "9,000,000兆"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberValue(c.matched), c.value) << c.matched;
  }
}

TEST(NumberTokens, FindsNumbersWithTheirUnits) {
  // The fields are value, raw, unit, start and end. In "1万 5000円" the closed gap makes the end 7
  // rather than 8; the emoji takes two units, so the 2 after it and a space starts at 3.
  const struct {
    const char* text;
    std::vector<NumberToken> tokens;
  } cases[] = {
      {"３,５００円", {{"3500", "3,500円", "円", 0, 6}}},
      {"1万 5000円", {{"15000", "1万5000円", "円", 0, 7}}},
      {"1万 5000.5", {{"10000", "1万", "", 0, 2}, {"5000.5", "5000.5", "", 3, 9}}},
      {"16時半に", {{"16", "16時半", "時半", 0, 4}}},
      {"3ページ目", {{"3", "3ページ目", "ページ目", 0, 5}}},
      {"三時", {{"3", "三時", "時", 0, 2}}},
      {"三つ", {{"3", "三", "", 0, 1}}},
      {"三", {}},
      {"3 円", {{"3", "3", "", 0, 1}}},
      {"😀 2日", {{"2", "2日", "日", 3, 5}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberTokens(c.text), c.tokens) << c.text;
  }
}

TEST(NumberTokens, RestatedNumbers) {
  const struct {
    const char* text;
    std::set<std::size_t> restated;
    const char* remaining;
  } cases[] = {
      {"3 30 3500円", {0, 1}, "3500円"},
      {"11月 11月の 30日", {0}, "11月の 30日"},
      {"11月の30日", {}, "11月の30日"},
      {"3時と4時", {}, "3時と4時"},
      {"3時、えーと、3時半", {0}, "、えーと、3時半"},
      {"5 えっと 6", {}, "5 えっと 6"},
      {"2 あ 20人", {0}, "あ 20人"},
      {"3", {}, "3"},
  };
  // The order matters: the indexes refer to the tokens found in this same text, and `removing`
  // needs their offsets. "3 30 3500円" loses 30 with its space first, then 3 with its space, which
  // leaves 3500円.
  for (const auto& c : cases) {
    const auto found = numberTokens(c.text);
    const auto restated = restatedIndexes(found, c.text);
    EXPECT_EQ(restated, c.restated) << c.text;
    EXPECT_EQ(removing(tokens(restated, found), c.text), c.remaining) << c.text;
  }
}

TEST(NumberTokens, TokensAtIgnoresIndexesOutsideTheArray) {
  const auto found = numberTokens("1と2");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(tokens({1, 7}, found), std::vector<NumberToken>{found[1]});
  // Tokens from another text are clamped rather than cutting outside this one.
  EXPECT_EQ(removing({{"1", "1", "", 2, 99}, {"1", "1", "", 50, 60}}, "1と2"), "1と");
}

TEST(NumberTokens, SpokenNumberWords) {
  EXPECT_TRUE(spokenAsWord("3", "スリーポイント"));
  EXPECT_TRUE(spokenAsWord("2", "トゥーマッチ"));
  EXPECT_FALSE(spokenAsWord("21", "トゥエンティワン"));
  EXPECT_FALSE(spokenAsWord("4", "スリー"));
}

} // namespace
} // namespace tessel::TidyGuard
