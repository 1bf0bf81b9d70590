/*
 * Checks the tables, the lookup and the placement of reported words. Most placement cases compare
 * only texts, which shows the order; a separate test compares whole candidates, which also shows
 * the reading counts and which entries are new and which are the engine's own.
 */
#include "TesselCore/words/ReportedWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/input/CandidateTexts_test.h"

namespace tessel {
namespace {

using testing_candidates::engineList;
using testing_candidates::Texts;
using testing_candidates::textsOf;

// Builds the candidate that place() is expected to create for a word, so that whole candidates can
// be compared.
ConversionCandidate reported(std::string text, std::int64_t readingCount) {
  return ConversionCandidate(std::move(text), readingCount, ConversionCandidate::notFromEngine);
}

TEST(ReportedWords, TablesHoldTheKnownRows) {
  const auto& table = ReportedWords::table();
  EXPECT_EQ(table.size(), 50u);
  std::size_t twoWordRows = 0;
  for (const auto& [reading, words] : table) {
    // A decomposed key could never be found, since words() searches with the NFC form.
    EXPECT_EQ(nfcKey(reading), reading);
    EXPECT_TRUE(words.size() == 1 || words.size() == 2) << reading;
    twoWordRows += words.size() == 2 ? 1 : 0;
  }
  // With 50 rows of one or two words, 11 double rows leave 39 single ones.
  EXPECT_EQ(twoWordRows, 11u);
  // The reading かかん belongs to the leading table alone.
  EXPECT_FALSE(table.contains("かかん"));
  EXPECT_EQ(table.at("やじるし"), Texts{"\u2B05\uFE0F"});
  EXPECT_EQ(table.at("めも"), Texts{"_\u03C6(\uFF65_\uFF65"});
  // These two similar rows differ in their parentheses: full-width for げつようび, ASCII for げつよう.
  EXPECT_EQ(table.at("げつようび"), Texts{"\uFF08月\uFF09"});
  EXPECT_EQ(table.at("げつよう"), Texts{"(月)"});
}

// The empty results show what is not folded: letter case (IP), the width of the question mark,
// katakana against hiragana, and a trailing space.
TEST(ReportedWords, WordsForAReading) {
  const struct {
    const char* reading;
    Texts words;
  } cases[] = {
      {"かかん", {"日間"}},
      {"たいぷしー", {"Type-C", "タイプC"}},
      {"iP", {"iPhone"}},
      {"ip", {"iphone"}},
      {"IP", {}},
      {"ねつとかでてんの？", {"熱とかでてんの？"}},
      {"ねつとかでてんの?", {}},
      {"キノウ", {}},
      {"きのう ", {}},
      {"あ", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportedWords::words(c.reading), c.words) << c.reading;
  }
}

// Every engine list is built with reading count 3, whatever the reading; place() does not look at
// that count, only at the texts.
TEST(ReportedWords, PlaceRightAfterTheFirstCandidate) {
  const struct {
    const char* name;
    const char* reading;
    Texts engine;
    Texts expected;
  } cases[] = {
      {"moved up from further down", "きのう", {"機能", "帰納", "昨日"}, {"機能", "昨日", "帰納"}},
      {"already second", "きのう", {"機能", "昨日", "帰納"}, {"機能", "昨日", "帰納"}},
      {"pinned first", "きのう", {"昨日", "機能", "帰納"}, {"昨日", "機能", "帰納"}},
      {"one replaced, one added",
       "たいぷしー",
       {"タイプしー", "Type-C"},
       {"タイプしー", "Type-C", "タイプC"}},
      {"the first pinned, the other inserted after it",
       "たいぷしー",
       {"タイプC", "たいぷしー"},
       {"タイプC", "Type-C", "たいぷしー"}},
      {"an empty list", "たいぷしー", {}, {"Type-C", "タイプC"}},
      {"a reading without words", "あ", {"亜", "阿"}, {"亜", "阿"}},
      {"the leading table", "かかん", {"果敢", "花冠"}, {"果敢", "日間", "花冠"}},
      {"engine copies compare canonically",
       "て\u3099ももーどは",
       {"デモモード派", "テ\u3099モモードは"},
       {"デモモード派", "デモモードは"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textsOf(ReportedWords::place(engineList(c.engine, 3), c.reading)), c.expected)
        << c.name;
  }
}

TEST(ReportedWords, PlacedWordsAreNewCandidatesAndTheRestIsKept) {
  // The engine's own 昨日 (index 2) is replaced by a new candidate for the whole reading.
  const auto engine = engineList({"機能", "帰納", "昨日"}, 3);
  // Three entries go in and three come out: engine[2] is gone and the new candidate stands in its
  // place, one position higher.
  EXPECT_EQ(ReportedWords::place(engine, "きのう"),
            (std::vector{engine[0], reported("昨日", 3), engine[1]}));

  // A pinned first candidate is the engine's own, untouched.
  const auto pinnedFirst = engineList({"昨日", "機能"}, 3);
  // The only word for きのう is the pinned one, so nothing is left to insert or erase.
  EXPECT_EQ(ReportedWords::place(pinnedFirst, "きのう"), pinnedFirst);

  // Reading counts are characters of the reading.
  const auto placed = ReportedWords::place({}, "たいぷしー");
  // The reading has five characters, ー included, and both new candidates cover all of them. The
  // empty input list also shows that no engine candidate is needed.
  EXPECT_EQ(placed, (std::vector{reported("Type-C", 5), reported("タイプC", 5)}));
}

} // namespace
} // namespace tessel
