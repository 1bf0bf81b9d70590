/*
 * Checks the merged order, the handling of repeated texts and the marking of a clause. The table
 * of cases compares texts only, while the other tests compare whole candidates, so that a changed
 * reading count or clause flag would show up too.
 */
#include "TesselCore/words/SuggestionArranger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/input/CandidateTexts_test.h"

namespace tessel {
namespace {

using testing_candidates::engineList;
using testing_candidates::Texts;
using testing_candidates::textsOf;
using Candidates = std::vector<ConversionCandidate>;

// The reading count and index are arbitrary, since arrange() looks only at the text and the clause
// flag.
ConversionCandidate clauseCandidate(std::string text) {
  ConversionCandidate candidate(std::move(text), 1, 0);
  candidate.isClause = true;
  return candidate;
}

// Stands in for phrases and emoji, which do not come from the engine.
Candidates local(const Texts& texts) {
  Candidates list;
  for (const auto& text : texts) {
    list.emplace_back(text, 2, ConversionCandidate::notFromEngine);
  }
  return list;
}

// In the first case B leads as the first non-clause, then come P, the clause A and the rest, C.
// That makes B, P, A, C, and the emoji inserted at position 2 gives B, P, E, A, C.
TEST(SuggestionArranger, Arrange) {
  const struct {
    const char* name;
    Candidates candidates;
    Texts phrases;
    Texts emoji;
    Texts expected;
  } cases[] = {
      {"first non-clause, phrases, emoji at 2, clauses, rest",
       {clauseCandidate("A"), ConversionCandidate("B", 2, 1), ConversionCandidate("C", 2, 2)},
       {"P"},
       {"E"},
       {"B", "P", "E", "A", "C"}},
      {"no candidates", {}, {"P"}, {"E1", "E2"}, {"P", "E1", "E2"}},
      {"nothing at all", {}, {}, {"E"}, {"E"}},
      {"a candidate with an emoji's text goes",
       engineList({"雨", "☔", "飴"}, 2),
       {},
       {"☔"},
       {"雨", "飴", "☔"}},
      {"a phrase repeating the first candidate goes",
       engineList({"お疲れ様です", "おつ"}, 2),
       {"お疲れ様です", "お疲れ様でした"},
       {},
       {"お疲れ様です", "お疲れ様でした", "おつ"}},
      {"repeats compare canonically",
       engineList({"が", "か\u3099", "画"}, 1),
       {},
       {},
       {"が", "画"}},
      {"emoji are not compared with each other or the phrases",
       engineList({"A", "B"}, 1),
       {"P"},
       {"P", "E", "E"},
       {"A", "P", "P", "E", "E", "B"}},
  };
  for (const auto& c : cases) {
    const auto arranged =
        SuggestionArranger::arrange(c.candidates, local(c.phrases), local(c.emoji));
    EXPECT_EQ(textsOf(arranged), c.expected) << c.name;
  }
}

TEST(SuggestionArranger, ArrangeKeepsEachCandidateAsItWas) {
  const auto engine = engineList({"雨", "飴"}, 2);
  const auto phrases = local({"あめふり"});
  const auto arranged = SuggestionArranger::arrange(engine, phrases, local({"☔"}));
  // Two engine candidates, one phrase and one emoji, with no text repeated, so none is dropped.
  ASSERT_EQ(arranged.size(), 4u);
  EXPECT_EQ(arranged[0], engine[0]);
  EXPECT_EQ(arranged[1], phrases[0]);
  // Index 2 is the emoji, which pushes the second engine candidate to index 3.
  EXPECT_EQ(arranged[3], engine[1]);
}

TEST(SuggestionArranger, MarkingSetsTheClauseOnTheFirstFullMatchOnly) {
  auto list = engineList({"今日は", "今日", "今日"}, 3);
  // Both 今日 entries get the clause's reading count, so both would match and the test can show that
  // only the first is marked. The entry 今日は keeps count 3.
  list[1].readingCount = 2;
  list[2].readingCount = 2;

  EXPECT_EQ(SuggestionArranger::marking(std::nullopt, list), list);

  auto marked = SuggestionArranger::marking(ClauseSplitter::Clause{"今日", 2}, list);
  // Copied from the unmarked list, so the comparison also shows that nothing but the one flag
  // changed.
  auto expected = list;
  expected[1].isClause = true;
  EXPECT_EQ(marked, expected);

  // Same text, another reading count: left alone, and a new clause candidate is appended.
  marked = SuggestionArranger::marking(ClauseSplitter::Clause{"今日は", 2}, list);
  // The text matches list[0], but its count is 3 and the clause's is 2, so the three entries stay
  // and a fourth is added.
  ASSERT_EQ(marked.size(), 4u);
  EXPECT_FALSE(marked[0].isClause);
  ConversionCandidate added("今日は", 2, ConversionCandidate::notFromEngine);
  added.isClause = true;
  EXPECT_EQ(marked.back(), added);
}

} // namespace
} // namespace tessel
