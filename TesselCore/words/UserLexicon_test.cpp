/*
 * Checks how the lexicon stores its entries and what it offers for a typed reading. A table covers
 * matching, order, repeated texts and limits by comparing texts alone; the tests after it compare
 * whole candidates and the way the limit is counted.
 */
#include "TesselCore/words/UserLexicon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/input/CandidateTexts_test.h"

namespace tessel {
namespace {

using testing_candidates::Texts;
using testing_candidates::textsOf;
using Entries = std::vector<UserLexicon::Entry>;

TEST(UserLexicon, InitFoldsKatakanaReadingsAndDropsEmptyParts) {
  // The first two readings become equal after folding and both entries stay, since repeats are
  // kept. ヷ and the half-width reading pass through unchanged, and a lone long mark counts as a
  // reading.
  const UserLexicon lexicon({
      {"カレー", "カレー"},
      {"かれー", "カリー"},
      {"", "空"},
      {"から", ""},
      {"ー", "長音"},
      {"ヷ", "ヷ"},
      {"ｶﾚｰ", "半角"},
  });
  const Entries expected = {
      {"かれー", "カレー"}, {"かれー", "カリー"}, {"ー", "長音"}, {"ヷ", "ヷ"}, {"ｶﾚｰ", "半角"}};
  EXPECT_EQ(lexicon.entries(), expected);
}

// Each case builds its own lexicon. The canonical cases mix composed が with か plus U+3099, in
// either the stored or the typed reading, and expect the same match. By contrast か followed by
// U+309A is one cluster, so かか is no prefix of it.
TEST(UserLexicon, CandidatesForReadings) {
  const struct {
    const char* name;
    Entries entries;
    std::string reading;
    std::int64_t limit;
    Texts expected;
  } cases[] = {
      {"both spellings of one reading",
       {{"カレー", "カレー"}, {"かれー", "カリー"}},
       "かれー",
       10,
       {"カレー", "カリー"}},
      {"one character gets no prefix matches",
       {{"か", "蚊"}, {"かれー", "カレー"}},
       "か",
       10,
       {"蚊"}},
      {"exact first, then prefix, repeated text dropped",
       {{"かれし", "彼氏"}, {"かれー", "彼"}, {"かれ", "彼"}},
       "かれ",
       10,
       {"彼", "彼氏"}},
      {"two exact matches with one text keep the first",
       {{"かれ", "彼"}, {"かれ", "枯れ"}, {"かれ", "彼"}},
       "かれ",
       10,
       {"彼", "枯れ"}},
      {"limit 0 keeps exact matches only",
       {{"かれー", "カレー"}, {"かれ", "彼"}},
       "かれ",
       0,
       {"彼"}},
      {"negative limit counts as 0", {{"かれー", "カレー"}, {"かれ", "彼"}}, "かれ", -5, {"彼"}},
      {"katakana reading is not folded", {{"カレー", "カレー"}}, "カレー", 10, {}},
      {"empty reading", {{"か", "蚊"}}, "", 10, {}},
      {"empty lexicon", {}, "かれ", 10, {}},
      {"decomposed reading finds the precomposed entry",
       {{"がっこう", "学校"}},
       "か\u3099っこう",
       10,
       {"学校"}},
      {"decomposed entry found by the precomposed reading",
       {{"か\u3099か\u3099", "画家"}},
       "がが",
       10,
       {"画家"}},
      {"decomposed prefix of a precomposed entry",
       {{"がっこう", "学校"}},
       "か\u3099っ",
       10,
       {"学校"}},
      {"が is no prefix match for か",
       {{"かが", "加賀"}, {"かかし", "案山子"}},
       "かか",
       10,
       {"案山子"}},
      {"a prefix ends on a cluster boundary", {{"かか\u309A", "鼻濁音"}}, "かか", 10, {}},
      {"repeated text by canonical form",
       {{"がか", "が"}, {"がかい", "か\u3099"}},
       "がか",
       10,
       {"が"}},
  };
  for (const auto& c : cases) {
    // Names the failing case in the output.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(textsOf(UserLexicon(c.entries).candidates(c.reading, c.limit)), c.expected);
  }
}

// The prefix entry is listed first, yet the exact match comes out ahead of it. Both carry
// readingCount 2, the length of the typed かれ, although the entry かれー has three characters.
TEST(UserLexicon, CandidatesCoverTheTypedReadingAndCarryTheEntryReading) {
  const UserLexicon lexicon({{"かれー", "カレー"}, {"かれ", "彼"}});
  auto prefix = ConversionCandidate("カレー", 2, ConversionCandidate::notFromEngine);
  prefix.fullReading = "かれー";
  auto exact = ConversionCandidate("彼", 2, ConversionCandidate::notFromEngine);
  exact.fullReading = "かれ";
  EXPECT_EQ(lexicon.candidates("かれ", 10), (std::vector{exact, prefix}));

  // The full reading is the stored (folded) one, not the reading as given.
  const UserLexicon katakana(Entries{{"カレー", "カレー"}});
  const auto found = katakana.candidates("かれー", 10);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].fullReading, "かれー");
  EXPECT_EQ(found[0].readingCount, 3);
}

// The twelve readings かれa, かれaa and so on give word0 to word11. The inserted repeat of word0 sits
// before word3 and uses up none of the limit, so ten predictions still reach word9. The exact
// entry is appended last but leads the result and is not counted either.
TEST(UserLexicon, PredictionLimitCountsKeptPrefixMatchesOnly) {
  Entries entries;
  for (int i = 0; i < 12; ++i) {
    entries.push_back({"かれ" + std::string(i + 1, 'a'), "word" + std::to_string(i)});
  }
  entries.insert(entries.begin() + 3, {"かれaaaa", "word0"}); // a repeat, not counted
  entries.push_back({"かれ", "彼"});
  const auto found = UserLexicon(entries).candidates("かれ", 10);
  Texts expected = {"彼"};
  for (int i = 0; i < 10; ++i) {
    expected.push_back("word" + std::to_string(i));
  }
  EXPECT_EQ(textsOf(found), expected);
}

} // namespace
} // namespace tessel
