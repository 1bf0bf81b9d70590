/*
 * Checks where firstClause cuts a segmentation and which words isCutOff reports, each through a
 * table of cases. The token builders differ only in whether the two connection ids match, which is
 * how firstClause recognizes a compound.
 */
#include "TesselCore/input/ClauseSplitter.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "TesselCore/input/SuggestionRules.h"

namespace tessel {
namespace {

using Clause = ClauseSplitter::Clause;

// A token whose two ends have the same connection id (one word).
ClauseToken word(const char* text, std::int64_t rubyCount) {
  // Only the equality of the ids matters to firstClause, not the value 10.
  return {.word = text, .rubyCount = rubyCount, .lcid = 10, .rcid = 10};
}

// A token whose ends differ (a compound of several words).
ClauseToken compound(const char* text, std::int64_t rubyCount) {
  return {.word = text, .rubyCount = rubyCount, .lcid = 10, .rcid = 20};
}

// In the first split, the counts 2, 1 and 2 make a reading of 5, and the clause 今日は covers 3. In
// the compound case, は adds one character to the 2 before it, whatever the token's own count. The
// case with a skipped empty word has a total of 5 only because that word's 2 is counted; with 3,
// the clause would reach the end and give nothing.
TEST(ClauseSplitter, FirstClauseEndsAfterAParticleBeforeAKanji) {
  // Adding the next token's 1 to this overflows while the reading length is being summed, before
  // any clause is built.
  constexpr auto huge = std::numeric_limits<std::int64_t>::max();
  const struct {
    const char* name;
    std::vector<ClauseToken> tokens;
    std::optional<Clause> clause;
  } cases[] = {
      {"no tokens", {}, std::nullopt},
      {"empty words only", {word("", 1), word("", 2)}, std::nullopt},
      {"particle before kanji",
       {word("今日", 2), word("は", 1), word("晴れ", 2)},
       Clause{"今日は", 3}},
      {"particle starting a compound",
       {word("今日", 2), compound("は晴れ", 3)},
       Clause{"今日は", 3}},
      {"one token covers the reading", {word("今日は", 3)}, std::nullopt},
      {"clause would reach the end", {word("今日", 2), word("は", 1)}, std::nullopt},
      {"compound particle would reach the end",
       {word("今日", 2), compound("は晴れ", 1)},
       std::nullopt},
      {"a skipped empty word still counts in the reading",
       {word("今日", 2), compound("は晴れ", 1), word("", 2)},
       Clause{"今日は", 3}},
      {"particle before hiragana goes on",
       {word("今日", 2), word("は", 1), word("いい", 2), word("天気", 2)},
       std::nullopt},
      {"particle before katakana goes on",
       {word("今日", 2), word("は", 1), word("テスト", 3), word("も", 1), word("漢字", 2)},
       Clause{"今日はテストも", 7}},
      {"particle before an empty word goes on",
       {word("今日", 2), word("は", 1), word("", 0), word("晴れ", 2)},
       std::nullopt},
      {"a lone particle as first token does not end the clause",
       {word("は", 1), word("今日", 2), word("も", 1), word("晴れ", 2)},
       Clause{"は今日も", 4}},
      {"a first token of two characters ending in a particle does",
       {word("僕は", 2), word("行く", 2)},
       Clause{"僕は", 2}},
      {"reading counts that overflow",
       {word("今日", huge), word("は", 1), word("晴れ", 1)},
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClauseSplitter::firstClause(c.tokens), c.clause) << c.name;
  }
}

// Ids 21, 11 and 45 cut off whatever the word here, while 1283 also needs a final し. し followed by
// U+3099 is the character じ, so it must not match.
TEST(SuggestionRules, CutOffByConnectionIdAndTheShiEnding) {
  const struct {
    const char* word;
    std::int64_t lcid;
    bool cutOff;
  } cases[] = {
      {"走り", 21, true},    {"何でも", 11, true},  {"x", 45, true},
      {"話し", 1283, true},  {"話す", 1283, false}, {"し\u3099", 1283, false},
      {"話し", 1282, false}, {"", 1283, false},     {"話し", 22, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SuggestionRules::isCutOff(c.word, c.lcid), c.cutOff) << c.word << " " << c.lcid;
  }
}

} // namespace
} // namespace tessel
