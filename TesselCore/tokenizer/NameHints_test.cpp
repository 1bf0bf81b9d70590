/*
 * Checks the window search on hand-made tokens first, then the whole path from text to hints
 * through the real tokenizer. The table test builds a small in-memory index for each case and so
 * does not depend on how MeCab cuts a text. The fixture tests need a working MeCab with a
 * dictionary that gives the expected cuts and readings.
 */
#include "TesselCore/tokenizer/NameHints.h"

#include "TesselCore/tokenizer/JapaneseTokenizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

namespace tessel::NameHints {

void PrintTo(const Hint& hint, std::ostream* out) {
  *out << hint.reading << "→" << hint.word;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Token's own namespace;
// inside the unnamed namespace below it would not be found.
void PrintTo(const Token& token, std::ostream* out) {
  *out << token.surface << "/" << token.reading;
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct PickCase {
  std::string_view name;
  std::vector<Token> tokens;
  // Lines of reading, tab and word, sorted by reading as the bisection in NameIndex needs.
  std::string_view index;
  int limit;
  int minReading;
  std::vector<Hint> hints;
};

TEST(NameHints, PicksHintsForStretchesHeardMostlyAsKana) {
  // In the case for window order, the three-token window and ぐーぐるすらっく find nothing, すらっくどらいぶ
  // matches and uses up its two tokens, and ぐーぐる is left for the one-token pass; すらっく alone is
  // blocked, so Slack never appears. The case with iPhone sets the least reading to 1 so that
  // length cannot be what rejects its windows.
  const PickCase cases[] = {
      {"the two-token window finds nothing, the one-token window finds the name",
       {{"やまなし", "やまなし"}, {"けん", "けん"}},
       "やまなし\t山梨\n",
       5,
       4,
       {{"やまなし", "山梨"}}},
      {"a kanji surface brings no kana", {{"山梨", "やまなし"}}, "やまなし\t山梨\n", 5, 4, {}},
      {"kana exactly half of the reading is not enough",
       {{"山", "やま"}, {"なし", "なし"}},
       "やまなし\t山梨\n",
       5,
       4,
       {}},
      {"katakana counts as kana",
       {{"スラック", "すらっく"}},
       "すらっく\tSlack\n",
       5,
       4,
       {{"すらっく", "Slack"}}},
      {"a token without a reading blocks every window that holds it",
       {{"ぐー", "ぐー"}, {"iPhone", ""}, {"ぐる", "ぐる"}},
       "ぐーぐる\tGoogle\n",
       5,
       1,
       {}},
      {"a found window uses its tokens up",
       {{"やまなし", "やまなし"}, {"けん", "けん"}},
       "やまなし\t山梨\nやまなしけん\t山梨県\n",
       5,
       4,
       {{"やまなしけん", "山梨県"}}},
      {"a window already written as a found word adds nothing and still uses its tokens",
       {{"ぐーぐる", "ぐーぐる"}, {"どらいぶ", "どらいぶ"}},
       "ぐーぐる\tGoogle\nぐーぐるどらいぶ\tぐーぐるどらいぶ\n",
       5,
       4,
       {}},
      {"longer windows first, then left to right",
       {{"ぐーぐる", "ぐーぐる"}, {"すらっく", "すらっく"}, {"どらいぶ", "どらいぶ"}},
       "ぐーぐる\tGoogle\nすらっく\tSlack\nすらっくどらいぶ\tSD\n",
       5,
       4,
       {{"すらっくどらいぶ", "SD"}, {"ぐーぐる", "Google"}}},
      {"no (reading, word) pair twice",
       {{"すらっく", "すらっく"}, {"と", "と"}, {"すらっく", "すらっく"}},
       "すらっく\tSlack\n",
       5,
       4,
       {{"すらっく", "Slack"}}},
      {"at most three words a lookup, in file order",
       {{"のーしょん", "のーしょん"}},
       "のーしょん\tNotion\nのーしょん\tノーション\nのーしょん\t能書\nのーしょん\t野処\n",
       5,
       4,
       {{"のーしょん", "Notion"}, {"のーしょん", "ノーション"}, {"のーしょん", "能書"}}},
      {"the limit stops the list",
       {{"のーしょん", "のーしょん"}, {"すらっく", "すらっく"}},
       "すらっく\tSlack\nのーしょん\tNotion\nのーしょん\tノーション\n",
       2,
       4,
       {{"のーしょん", "Notion"}, {"のーしょん", "ノーション"}}},
      {"limit 0", {{"すらっく", "すらっく"}}, "すらっく\tSlack\n", 0, 4, {}},
      {"too short a reading is not looked up", {{"けん", "けん"}}, "けん\t県\n", 5, 4, {}},
      {"a shorter least reading lets it through",
       {{"けん", "けん"}},
       "けん\t県\n",
       5,
       2,
       {{"けん", "県"}}},
      {"no tokens", {}, "けん\t県\n", 5, 0, {}},
  };
  for (const PickCase& c : cases) {
    const NameIndex index{std::string(c.index)};
    // The matcher compares order and count too, so an empty list demands that no hint comes back.
    EXPECT_THAT(pick(c.tokens, index, c.limit, c.minReading), ElementsAreArray(c.hints)) << c.name;
  }
}

class NameHintsThroughMeCab : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here skips the test body. Without it, a tokenizer that did not start would
    // give no tokens, and the expectations of an empty result would pass for the wrong reason.
    ASSERT_TRUE(JapaneseTokenizer::available())
        << "MeCab did not start: install libmecab-dev and mecab-ipadic-utf8 (scripts/install-deps)";
  }
};

TEST_F(NameHintsThroughMeCab, TokensCarrySurfaceAndReading) {
  EXPECT_THAT(tokens("東京はスラック"), ElementsAre(Token{"東京", "とうきょう"}, Token{"は", "は"},
                                                    Token{"スラック", "すらっく"}));
  EXPECT_THAT(tokens(""), IsEmpty());
}

TEST_F(NameHintsThroughMeCab, PicksANameThatTheTokenizerSplit) {
  // MeCab cuts きのうぺなーどに行った into きのう/ぺ/なー/ど/に/行っ/た: the three-token
  // window ぺ+なー+ど reads ぺなーど.
  const NameIndex index("ぺなーど\tPennard\n");
  // The reading ぺなーど has four characters, just enough for minReadingLength. The four-token windows
  // tried earlier join a neighbour's reading to it and so miss the index's only key.
  EXPECT_THAT(pick("きのうぺなーどに行った", index, 5), ElementsAre(Hint{"ぺなーど", "Pennard"}));
  EXPECT_THAT(pick("きのうPennardに行った", index, 5), IsEmpty());
}

} // namespace
} // namespace tessel::NameHints
