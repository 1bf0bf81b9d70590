/*
 * Checks how voice fixes and typed picks become candidates, how candidates are ranked for display,
 * and how hints and readings are built. The tests fill the book's public lists directly where a
 * state would take many calls to reach, and pass fixed moments so that the latest touch is
 * certain. Order matters in many of them, because new and repeated candidates go to the front and
 * the limits cut from the back. The readings test needs a working tokenizer and is skipped without
 * one.
 */
#include "TesselCore/words/book/WordBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/tokenizer/JapaneseTokenizer.h"

namespace tessel {
namespace {

// The three moments rise, with t2 the latest, so a candidate's last moment shows which call
// touched it.
const Moment earlier{1000};
const Moment later{2000};
const Moment t2{3000};

// A known test that refuses nothing, which leaves the decision to the book's own rules.
bool unknown(std::string_view) {
  return false;
}

// Reading and source are the same for every candidate, as shownCandidates ranks by count, moment
// and list order.
WordBook::Candidate candidate(std::string text, std::int64_t count, Moment last) {
  return {std::move(text), "よみ", WordBook::Source::voice, count, last};
}

std::vector<std::string> textsOf(const std::vector<WordBook::Candidate>& candidates) {
  std::vector<std::string> texts;
  for (const auto& c : candidates) {
    texts.push_back(c.text);
  }
  return texts;
}

// Each row breaks one rule and meets the others, so a lost check fails under its own name. "１２" is
// long enough as a reading but has no word character.
TEST(WordBookLearning, VoiceFixRefusals) {
  const struct {
    std::string_view why;
    std::string_view reading;
    std::string_view text;
    bool collectVoice;
  } cases[] = {
      {"one-character reading", "か", "蚊帳", true},
      {"collecting off", "かや", "蚊帳", false},
      {"text equals the normalised reading", "カヤ", "かや", true},
      {"one-character text", "かや", "蚊", true},
      {"no letter in the text", "いちにさん", "123", true},
      {"reading of numbers only", "１２", "蚊帳", true},
  };
  for (const auto& item : cases) {
    WordBook book;
    book.collectVoice = item.collectVoice;
    book.recordVoiceFix(item.reading, item.text, unknown, earlier);
    EXPECT_TRUE(book.candidates.empty()) << item.why;
  }
}

TEST(WordBookLearning, VoiceFixLearnsHiraganaReadingAndMovesRepeatsToTheFront) {
  WordBook book;
  book.recordVoiceFix("ペナード", "Pennard", unknown, earlier);
  book.recordVoiceFix("かや", "蚊帳", unknown, earlier);
  // Trimmed, this is the same reading that ペナード folds to, so Pennard rises to 2 and passes 蚊帳,
  // which was touched in between.
  book.recordVoiceFix(" ぺなーど", "Pennard", unknown, later);
  ASSERT_EQ(book.candidates.size(), 2u);
  EXPECT_EQ(book.candidates[0],
            (WordBook::Candidate{"Pennard", "ぺなーど", WordBook::Source::voice, 2, later}));
  EXPECT_EQ(book.candidates[1].text, "蚊帳");
}

TEST(WordBookLearning, LearningTestRefusesDismissedKnownAndRegisteredTexts) {
  WordBook book;
  ASSERT_TRUE(book.add("東京", "ひがしきょう", earlier));
  // The key is the reading, a tab and the text.
  book.dismissed = {"ぺなーど\tPennard"};
  std::vector<std::string> asked;
  const auto known = [&](std::string_view text) {
    asked.emplace_back(text);
    return text == "大阪";
  };
  book.recordVoiceFix("ぺなーど", "Pennard", known, later); // dismissed pair
  book.recordVoiceFix("とうきょう", "東京", known, later);  // a word with another reading
  book.recordVoiceFix("おおさか", "大阪", known, later);    // known elsewhere
  // Three picks would be enough for a candidate, so empty counters afterwards show that refused
  // pairs are not even counted.
  for (int pick = 0; pick < 3; ++pick) {
    book.recordPick("ぺなーど", "Pennard", false, known, later);
    book.recordPick("とうきょう", "東京", false, known, later);
  }
  EXPECT_TRUE(book.candidates.empty());
  EXPECT_TRUE(book.picks.empty());
  // Pennard stops at the dismissed list and 東京 at the word list. 大阪 is asked about once, by the
  // voice fix, since it is not picked in the loop.
  EXPECT_EQ(asked, (std::vector<std::string>{"大阪"}));
  // Another reading of a dismissed text is a different pair.
  book.recordVoiceFix("ぺにゃーど", "Pennard", known, later);
  EXPECT_EQ(book.candidates.size(), 1u);
}

TEST(WordBookLearning, TypedPairBecomesACandidateOnItsThirdPick) {
  WordBook book;
  book.recordPick("かやの", "茅野", true, unknown, earlier); // first place, no counter yet
  EXPECT_TRUE(book.picks.empty());
  // カヤノ folds to かやの, and a pick below first place starts the counter at 1.
  book.recordPick("カヤノ", "茅野", false, unknown, earlier);
  EXPECT_EQ(book.picks, (WordBook::Picks{{"かやの\t茅野", 1}}));
  EXPECT_TRUE(book.candidates.empty());
  // First place counts now that a counter exists. This makes 2, still too few for a candidate.
  book.recordPick("かやの", "茅野", true, unknown, later);
  book.recordPick("かやの", "茅野", false, unknown, t2);
  ASSERT_EQ(book.candidates.size(), 1u);
  EXPECT_EQ(book.candidates[0],
            (WordBook::Candidate{"茅野", "かやの", WordBook::Source::typed, 3, t2}));
  // The counter runs on past the threshold, so the fourth pick takes the candidate to 4.
  book.recordPick("かやの", "茅野", true, unknown, t2);
  EXPECT_EQ(book.candidates[0].count, 4);
}

TEST(WordBookLearning, TypedPickNeedsThreeReadingCharactersAndKeepsAVoiceSource) {
  WordBook book;
  // Two characters are too few for a typed reading, yet the same pair passes as a voice fix below.
  book.recordPick("かや", "蚊帳", false, unknown, earlier);
  EXPECT_TRUE(book.picks.empty());
  book.recordVoiceFix("かや", "蚊帳", unknown, earlier);
  EXPECT_EQ(book.candidates.size(), 1u);

  book.recordVoiceFix("かやの", "茅野", unknown, earlier);
  for (int pick = 0; pick < 3; ++pick) {
    book.recordPick("かやの", "茅野", false, unknown, later);
  }
  // The voice fix left a count of 1 and the picks counted from 1 to 3 on their own; the larger, 3,
  // is kept and not the sum. The source stays that of the first sighting.
  EXPECT_EQ(book.candidates[0],
            (WordBook::Candidate{"茅野", "かやの", WordBook::Source::voice, 3, later}));
}

TEST(WordBookLearning, PickCountersDropOneSmallestEntryBeyond300) {
  WordBook book;
  for (int index = 0; index < 300; ++index) {
    book.picks.emplace("よみ\t語" + std::to_string(index), 5);
  }
  // The new counter stands at 1 against 300 at 5, so it is the smallest, is spared, and nothing
  // else goes.
  book.recordPick("あたらしい", "新しい語", false, unknown, earlier);
  EXPECT_EQ(book.picks.size(), 301u); // the new counter is the smallest and stays

  book.picks["よみ\t語7"] = 0;
  // This makes 302 entries. 語7 at 0 is now the smallest and goes, which brings the map back to
  // 301.
  book.recordPick("べつの", "別の語", false, unknown, earlier);
  EXPECT_EQ(book.picks.size(), 301u);
  EXPECT_FALSE(book.picks.contains("よみ\t語7"));
  EXPECT_TRUE(book.picks.contains("べつの\t別の語"));
}

TEST(WordBookLearning, The201stCandidatePushesOutTheOldestTouched) {
  WordBook book;
  for (int index = 0; index < 201; ++index) {
    // One reading with 201 texts makes 201 pairs. The moments are equal, so list position alone
    // decides that 語0 drops out.
    book.recordVoiceFix("よみ", "語" + std::to_string(index), unknown, earlier);
  }
  ASSERT_EQ(book.candidates.size(), WordBook::maxCandidates);
  EXPECT_EQ(book.candidates.front().text, "語200");
  EXPECT_EQ(book.candidates.back().text, "語1");
}

TEST(WordBookLearning, ShownCandidatesRankRepeatedOnesFirst) {
  WordBook book;
  book.candidates = {candidate("新1", 1, t2),      candidate("字", 9, t2),
                     candidate("旧3", 3, earlier), candidate("新3", 3, later),
                     candidate("古1", 1, earlier), candidate("五", 5, earlier),
                     candidate("同3", 3, later)};
  // 字 and 五 are too short to show despite counts of 9 and 5. 新3 and 同3 tie on count and moment and
  // keep their list order, ahead of the earlier 旧3. The single sightings come last, unsorted.
  EXPECT_EQ(textsOf(book.shownCandidates()),
            (std::vector<std::string>{"新3", "同3", "旧3", "新1", "古1"}));

  book.candidates.clear();
  // All twelve are weak, which shows that the limit also applies when no candidate is strong.
  for (int index = 0; index < 12; ++index) {
    book.candidates.push_back(candidate("語" + std::to_string(index), 1, earlier));
  }
  EXPECT_EQ(book.shownCandidates().size(), WordBook::maxShown);
}

TEST(WordBookLearning, HintsPreferLongerReadingsOncePerText) {
  WordBook book;
  book.words = {{"田中", "たなか", earlier, {}},
                {"たなか", "たなか", earlier, {}}, // text equals reading: never a hint
                {"田中さ", "たなかさ", earlier, {}},
                {"田中", "たなかさん", earlier, {}}, // same text as the first
                {"な", "な", earlier, {}},
                {"他", "た", earlier, {}}};
  const auto hints = book.hints("たなかさん", 10);
  // 田中 matches by たなかさん and by たなか, and the longer reading wins. な and た also occur in the heard
  // reading but are one character long.
  EXPECT_EQ(hints, (std::vector<NameHints::Hint>{{"たなかさん", "田中"}, {"たなかさ", "田中さ"}}));
  EXPECT_EQ(book.hints("たなかさん", 1).size(), 1u);
  EXPECT_TRUE(book.hints("たなかさん", 0).empty());
  EXPECT_TRUE(book.hints("", 5).empty());

  // The second word is refused by hints but listed here, since spokenHints does not filter.
  EXPECT_EQ(book.spokenHints(2), (std::vector<std::string>{"田中", "たなか"}));
  EXPECT_TRUE(book.spokenHints(0).empty());
  EXPECT_EQ(book.spokenHints(100).size(), 6u);
}

TEST(WordBookLearning, ReadingsComeFromTheTokenizer) {
  if (!JapaneseTokenizer::available()) {
    GTEST_SKIP() << "MeCab with a UTF-8 dictionary is not installed";
  }
  EXPECT_EQ(WordBook::reading("ヴァイオリン"), "ゔぁいおりん");
  EXPECT_EQ(WordBook::reading(" 東京 "), "とうきょう");
  // ABC has no reading, so the whole word has none; the sentence reading below leaves that token
  // out instead.
  EXPECT_EQ(WordBook::reading("東京ABC"), "");
  EXPECT_EQ(WordBook::reading("東京3"), "");
  EXPECT_EQ(WordBook::reading(" \n"), "");
  EXPECT_EQ(WordBook::readingOfSentence("東京でABCを"), "とうきょうでを");
}

} // namespace
} // namespace tessel
