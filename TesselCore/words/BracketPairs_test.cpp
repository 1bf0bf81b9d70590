/*
 * Checks the offered pairs and the caret step, and also the properties of the pair table that the
 * lookups rely on.
 */
#include "TesselCore/words/BracketPairs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel {
namespace {

using Texts = std::vector<std::string>;

// A closing bracket, a plain quote, katakana and a trailing space must all give nothing.
TEST(BracketPairs, Candidates) {
  const struct {
    const char* reading;
    Texts expected;
  } cases[] = {
      {"（", {"（）"}},
      {"(", {"()"}},
      {"「", {"「」"}},
      {"\u201C", {"\u201C\u201D"}},
      {"）", {}},
      {"\"", {}},
      {"'", {}},
      {"かっこ", {"（）", "「」", "『』", "【】", "()", "\u201C\u201D", "\u2018\u2019"}},
      {"カッコ", {}},
      {"かっこ ", {}},
      {"((", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BracketPairs::candidates(c.reading), c.expected) << c.reading;
  }
}

// candidates splits each entry into two halves, and both lookups compare normalised input with the
// raw entry. An entry that is not in NFC could never be found.
TEST(BracketPairs, EveryPairIsTwoCharactersInNfc) {
  // The set drops repeats, so its size shows that all 19 entries differ.
  std::set<std::string_view> distinct(BracketPairs::pairs.begin(), BracketPairs::pairs.end());
  EXPECT_EQ(distinct.size(), 19u);
  for (const auto pair : BracketPairs::pairs) {
    EXPECT_EQ(graphemeCount(pair), 2u) << pair;
    EXPECT_EQ(nfcKey(pair), pair);
  }
}

TEST(BracketPairs, CursorBackIntoACommittedPair) {
  EXPECT_EQ(BracketPairs::cursorBack("「」"), 1u);
  EXPECT_EQ(BracketPairs::cursorBack("\"\""), 1u); // equal halves count too
  EXPECT_EQ(BracketPairs::cursorBack("()"), 1u);
  EXPECT_EQ(BracketPairs::cursorBack("「」。"), std::nullopt);
  EXPECT_EQ(BracketPairs::cursorBack("「"), std::nullopt);
  EXPECT_EQ(BracketPairs::cursorBack(""), std::nullopt);
  // Each closing half takes one UTF-16 unit, though up to three bytes in UTF-8.
  for (const auto pair : BracketPairs::pairs) {
    EXPECT_EQ(BracketPairs::cursorBack(pair), 1u) << pair;
  }
}

} // namespace
} // namespace tessel
