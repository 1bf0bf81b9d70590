/*
 * Exercises the ordering of candidates from the bottom up and as a whole. The arrange cases hand
 * in neural and normal lists and compare the returned positions, which depend on the pick from
 * NeuralPick::top and on the segmentation rules in CandidateRules. Those two are then tested on
 * their own, with small hand-made tokens whose ruby counts add up to the coverage that is held
 * against the reading length.
 */
#include "TesselCore/input/CandidateOrder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "TesselCore/input/CandidateShape.h"
#include "TesselCore/input/ContainsLetter.h"
#include "TesselCore/input/NeuralPick.h"

namespace tessel {
namespace {

using CandidateOrder::Source;
using NeuralPick::Item;

// One id fills both lcid and rcid, so a case that passes an id sets the two sides alike.
ClauseToken token(const char* word, std::int64_t rubyCount, std::int64_t lcid = 10) {
  return {.word = word, .rubyCount = rubyCount, .lcid = lcid, .rcid = lcid};
}

// The reading count and the tokens are independent: a count of 2 with a token covering 3 makes a
// candidate that reaches beyond its reading and is therefore not exact.
Item item(const char* text, std::int64_t readingCount, std::vector<ClauseToken> tokens = {}) {
  return {text, readingCount, std::move(tokens)};
}

// The number is the position in the input list, not in the displayed order.
Source neural(std::size_t index) {
  return Source::neural(index);
}
Source normal(std::size_t index) {
  return Source::normal(index);
}

TEST(CandidateOrder, KanaFormsKeepTheKatakanaFormUnlessADrawnOutWordRulesItOut) {
  // Without ー both forms stay. らーめん has four characters and is not listed, so katakana goes; えーっと
  // is as long but listed. Of the three-character words おーい is listed and かーど is not, while かー
  // passes because it ends in the mark. The empty reading inserts the same text twice and keeps
  // one entry.
  const struct {
    const char* reading;
    KanaForms forms;
  } cases[] = {
      {"すし", {"すし", "スシ"}},
      {"らーめん", {"らーめん"}},
      {"かー", {"かー", "カー"}},
      {"おーい", {"おーい", "オーイ"}},
      {"えーっと", {"えーっと", "エーット"}},
      {"かーど", {"かーど"}},
      {"", {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CandidateOrder::kanaForms(c.reading), c.forms) << c.reading;
  }
}

TEST(CandidateOrder, BothListsEmptyOrNoPickWithoutNormalGiveNothing) {
  const std::vector<Item> none;
  EXPECT_TRUE(
      CandidateOrder::arrange(none, none, "かな", CandidateOrder::kanaForms("かな")).empty());
  // Both texts are kana forms of the reading, so neither becomes the pick, and with no normal list
  // there is nothing to fall back on.
  const std::vector<Item> kanaOnly = {item("かな", 2), item("カナ", 2)};
  EXPECT_TRUE(
      CandidateOrder::arrange(kanaOnly, none, "かな", CandidateOrder::kanaForms("かな")).empty());
}

// Neural and normal lists for a reading of 6 characters, every candidate an exact conversion.
struct LongReading {
  const char* reading = "きょうはいい";
  std::vector<Item> neural = {
      item("今日はいい", 6, {token("今日", 2), token("は", 1), token("いい", 3)}),
      item("今日はいい", 6, {token("今日", 2), token("は", 1), token("いい", 3)}),
      item("きょうはいい", 6, {token("きょうはいい", 6)}),
      item("京はいい", 6, {token("京", 2), token("は", 1), token("いい", 3)}),
      item("京はいい", 6, {token("京", 2), token("は", 1), token("いい", 3)}),
      item("今日は良い", 6, {token("今日", 2), token("は", 1), token("良い", 3)}),
      item("強はいい", 6, {token("強", 2), token("は", 1), token("いい", 3)}),
  };
  std::vector<Item> normal = {
      item("今日はいい", 6, {token("今日", 2), token("は", 1), token("いい", 3)}),
      item("京はいい", 6, {token("京", 2), token("は", 1), token("いい", 3)}),
      item("教はいい", 6, {token("教", 2), token("は", 1), token("いい", 3)}),
      item("教はいい", 6, {token("教", 2), token("は", 1), token("いい", 3)}),
  };
};

TEST(CandidateOrder, LongReadingsGetTwoAlternativesAndNoTextTwice) {
  const LongReading lists;
  const auto kana = CandidateOrder::kanaForms(lists.reading);
  // Neural 0 is the pick. Entry 1 repeats its text, 2 is the reading itself, 3 is taken, 4 repeats
  // 3, and 5 fills the limit of two, so 6 is not looked at. Normal 0 and 1 are already placed, 2
  // is new and 3 repeats it.
  EXPECT_EQ(CandidateOrder::arrange(lists.neural, lists.normal, lists.reading, kana),
            (std::vector<Source>{neural(0), neural(3), neural(5), normal(2)}));
  EXPECT_EQ(CandidateOrder::arrange(lists.neural, {}, lists.reading, kana),
            (std::vector<Source>{neural(0), neural(3), neural(5)}));
}

TEST(CandidateOrder, FiveCharacterReadingsGetNoAlternatives) {
  const std::vector<Item> neuralList = {item("愛上お", 5, {token("愛上お", 5)}),
                                        item("合上お", 5, {token("合上お", 5)})};
  // Characters are counted, not bytes: five kana take 15 bytes in UTF-8 and still fall short of
  // the limit of 6.
  EXPECT_FALSE(CandidateOrder::wantsAlternatives("あいうえお"));
  EXPECT_TRUE(CandidateOrder::wantsAlternatives("あいうえおか"));
  EXPECT_EQ(CandidateOrder::arrange(neuralList, {}, "あいうえお",
                                    CandidateOrder::kanaForms("あいうえお")),
            (std::vector<Source>{neural(0)}));
}

TEST(CandidateOrder, WithoutPickTheFirstNormalLeadsThenExtensionExactKanjiAndSplit) {
  const std::vector<Item> normalList = {
      item("きょう", 3, {token("きょう", 3)}),
      item("凶", 2, {token("凶", 2)}),
      item("きょうは", 3, {token("きょう", 3), token("は", 1)}),
      item("今日", 3, {token("今日", 3)}),
      item("京", 3, {token("京", 3)}),
      item("強", 3, {token("強", 3)}),
      item("きょう子", 3, {token("きょう子", 4)}),
      item("今日は", 3, {token("今日", 2), token("は", 1)}),
      item("今日", 3, {token("今日", 3)}),
  };
  // きょう leads and is exact, so promotion runs. きょう子 extends it, then 今日 and 京 use up the two exact
  // kanji places, leaving 強 behind the inexact 凶 and きょうは. 今日は is exact but split 2 + 1 while 今日
  // is a whole word, so it goes last. The second 今日 is dropped.
  EXPECT_EQ(CandidateOrder::arrange({}, normalList, "きょう", CandidateOrder::kanaForms("きょう")),
            (std::vector<Source>{normal(0), normal(6), normal(3), normal(4), normal(1), normal(2),
                                 normal(5), normal(7)}));
}

TEST(NeuralPick, TopFollowsSegmentationSentenceEndingsAndTheGuards) {
  // It covers 3 characters of a 2-character reading. Placed first, it shows that a later candidate
  // wins on its segmentation and not on its position.
  const auto prediction = item("買い物", 2, {token("買い物", 3)});
  const struct {
    const char* name;
    const char* reading;
    std::vector<Item> items;
    std::optional<std::size_t> top;
  } cases[] = {
      {"first exact", "かい", {item("ABC", 2), item("甲斐", 2, {token("甲斐", 2)})}, 1},
      {"cut-off id skipped",
       "かい",
       {prediction, item("甲斐", 2, {token("甲斐", 2, 21)}), item("貝", 2, {token("貝", 2)})},
       2},
      {"1283 without し trusted", "かい", {prediction, item("貝", 2, {token("貝", 2, 1283)})}, 1},
      {"1283 with し skipped",
       "かし",
       {item("菓子屋", 2, {token("菓子屋", 3)}), item("貸し", 2, {token("貸し", 2, 1283)})},
       0},
      {"sentence ending",
       "みた",
       {item("見たい", 2, {token("見たい", 3)}), item("見た", 2, {token("見", 1), token("た", 1)})},
       1},
      {"katakana word",
       "てれび",
       {item("テレヴィ局", 3, {token("テレヴィ局", 4)}),
        item("テレヴィ", 3, {token("テレヴィ", 3)})},
       1},
      {"every text ends in っ",
       "いっ",
       {item("言っ", 2, {token("言っ", 3)}), item("行っ", 2, {token("行", 1), token("っ", 2)})},
       std::nullopt},
      {"kana forms only", "すし", {item("すし", 2), item("スシ", 2)}, std::nullopt},
      {"katakana guard",
       "すし",
       {item("スシロー", 2, {token("スシロー", 4)}), item("スシ", 2)},
       std::nullopt},
      {"guard needs the katakana item",
       "すし",
       {item("スシロー", 2, {token("スシロー", 4)}), item("スシ", 1)},
       0},
      {"other reading count", "すし", {item("寿司", 1, {token("寿司", 1)})}, std::nullopt},
  };
  for (const auto& c : cases) {
    // The kana forms come from the same reading, so for すし both すし and スシ are ruled out as picks.
    EXPECT_EQ(NeuralPick::top(std::span<const Item>(c.items), c.reading,
                              CandidateOrder::kanaForms(c.reading)),
              c.top)
        << c.name;
  }
}

TEST(NeuralPick, KatakanaIsComparedAsCanonicalText) {
  // カ followed by a combining voiced mark composes to ガ, which lies in the katakana range.
  const std::vector<Item> items = {item("カ\u3099ム店", 3, {token("カ\u3099ム店", 4)}),
                                   item("カ\u3099ム", 3, {token("カ\u3099ム", 3)})};
  // The first text covers 4 characters for a count of 3, the second exactly 3. The uncomposed mark
  // U+3099 lies in the hiragana block, so a check on the raw text would not see pure katakana.
  EXPECT_EQ(NeuralPick::top(std::span<const Item>(items), "がむや", {"がむや"}), 1u);
}

// Lets the rules be called directly. A temporary item passed in lives until the end of the whole
// expression, so the shape can be used inside that call.
CandidateShape shape(const Item& candidate) {
  return {candidate.text, candidate.readingCount, candidate.tokens};
}

TEST(CandidateRules, DemotionExtensionAndWholeWord) {
  using namespace CandidateRules;
  const Item single = item("東京", 4, {token("東京", 4)});
  const Item split = item("東今日", 4, {token("東", 2), token("今日", 2)});
  // Both cover 4, but the split one uses two tokens. The last argument says whether some candidate
  // is a whole word; without it this rule does not apply.
  EXPECT_TRUE(isDemoted(shape(split), shape(single), true)) << "(a)";
  EXPECT_FALSE(isDemoted(shape(split), shape(single), false)) << "(a) without the flag";

  const Item endsInKana = item("東京と", 4, {token("東京", 3), token("と", 1)});
  const Item kanjiTail = item("東京都", 4, {token("東京", 3), token("都", 1)});
  // The candidate ends in a separate one-character kanji token where the top ends in kana. The
  // order of the arguments matters: candidate first, top second.
  EXPECT_TRUE(isDemoted(shape(kanjiTail), shape(endsInKana), false)) << "(b1)";
  EXPECT_FALSE(isDemoted(shape(endsInKana), shape(kanjiTail), false)) << "(b1) reversed";

  const Item mixed = item("テレビみる", 5, {token("テレビ", 3), token("みる", 2)});
  const Item plain = item("照れ日見る", 5, {token("照れ日", 3), token("見る", 2)});
  EXPECT_TRUE(isDemoted(shape(mixed), shape(plain), false)) << "(b2)";
  EXPECT_FALSE(isDemoted(shape(mixed), shape(mixed), false)) << "(b2) top with katakana";
  // After a prepended number sign the katakana is not a character of its own.
  const Item prepended = item("\u0600テみる", 5, {token("\u0600テ", 3), token("みる", 2)});
  EXPECT_FALSE(isDemoted(shape(prepended), shape(plain), false)) << "(b2) no katakana character";

  const Item top = item("とうきょう", 5, {token("とうきょう", 5)});
  // An extension begins with the top's text and covers more than the reading, here 6 against 5.
  // The third check has the same text but covers 5, so it fails.
  EXPECT_TRUE(
      extendsTop(shape(item("とうきょう都", 5, {token("とうきょう都", 6)})), shape(top), 5));
  EXPECT_FALSE(extendsTop(shape(item("とうきょうタワー", 5, {token("x", 9)})), shape(top), 5));
  EXPECT_FALSE(
      extendsTop(shape(item("とうきょう都", 5, {token("とうきょう都", 5)})), shape(top), 5));

  // A whole word is a single token that covers the reading exactly. Two tokens fail, and so does
  // one that covers 5 of 4, while the one-character て fails despite its matching count.
  EXPECT_TRUE(isWholeWord(shape(single), 4));
  EXPECT_TRUE(isWholeWord(shape(item("テレビ", 3, {token("テレビ", 3)})), 3));
  EXPECT_FALSE(isWholeWord(shape(item("て", 1, {token("て", 1)})), 1));
  EXPECT_FALSE(isWholeWord(shape(split), 4));
  EXPECT_FALSE(isWholeWord(shape(item("東京都", 4, {token("東京都", 5)})), 4));
}

TEST(CandidateRules, CoverageOverflowCountsAsAboveEveryReading) {
  constexpr auto huge = std::numeric_limits<std::int64_t>::max();
  const std::vector<ClauseToken> tokens = {token("a", huge), token("b", 1)};
  // Adding 1 to the maximum would be signed overflow, which is undefined in C++. The sum stops at
  // the maximum, so the candidate cannot count as exact for a real reading.
  EXPECT_EQ(CandidateRules::coverage(tokens), huge);
  const std::vector<ClauseToken> negative = {token("a", -huge), token("b", -huge)};
  // Overflow downwards gives the maximum too; a large negative sum would pass the test for
  // coverage within the reading.
  EXPECT_EQ(CandidateRules::coverage(negative), huge);
}

TEST(ContainsLetter, LettersAndMarksButNotDigitsOrSymbols) {
  EXPECT_TRUE(containsLetter("12a"));
  EXPECT_TRUE(containsLetter("漢"));
  // A combining mark counts even with no base character before it.
  EXPECT_TRUE(containsLetter("\u3099"));
  EXPECT_FALSE(containsLetter("123!"));
  EXPECT_FALSE(containsLetter(""));
}

} // namespace
} // namespace tessel
