/*
 * Drives the in-memory field through tables of cases for trimming, deleting and caret moves.
 * Expected carets are in UTF-16 units, so an emoji made of a surrogate pair counts as two, while
 * deletes and trims work on whole composed characters. Each case starts from a new field whose
 * caret is at the end of its initial text.
 */
#include "TesselCore/input/TrialText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tessel {
namespace {

TEST(TrialText, InsertKeepsOnlyTheEndUpToTheLimitInWholeCharacters) {
  const struct {
    const char* name;
    const char* initial;
    std::int64_t limit;
    std::vector<const char*> inserts;
    const char* text;
    std::size_t caret;
  } cases[] = {
      {"plain trim", "", 5, {"abcdefg"}, "cdefg", 5},
      {"emoji kept whole at limit 2", "a😀", 2, {"b"}, "😀b", 3},
      {"cut before an emoji", "abc😀", 5, {"d", "e", "f"}, "😀def", 5},
      {"cut inside an emoji keeps it, one unit over", "abc😀", 5, {"d", "e", "f", "g"}, "😀defg", 6},
      {"cut inside a flag", "", 3, {"🇯🇵", "x"}, "🇯🇵x", 5},
      {"initial text is not trimmed", "abcdefgh", 3, {}, "abcdefgh", 8},
      {"limit 0 keeps nothing", "abc", 0, {"d"}, "", 0},
      {"negative limit keeps nothing", "", -4, {"😀"}, "", 0},
      {"within the limit", "ab", 10, {"c", "😀"}, "abc😀", 5},
  };
  // In the one-unit-over case, d, e and f push out a, b and c, leaving 😀def at 5 units. Adding g
  // makes 6, the cut at unit 1 falls inside the emoji, and its start, 0, becomes the cut, so
  // nothing is dropped.
  for (const auto& c : cases) {
    TrialText trial(c.initial, c.limit);
    for (const auto* insert : c.inserts) {
      trial.insert(insert);
    }
    EXPECT_EQ(trial.text(), c.text) << c.name;
    EXPECT_EQ(trial.caret(), c.caret) << c.name;
    EXPECT_EQ(trial.contextBefore(), trial.text()) << c.name;
  }
}

TEST(TrialText, TrimBeforeTheCaretMovesItBackNotBelowZero) {
  TrialText trial("abcdef", 3);
  trial.moveCursor(-6);
  // The text becomes xabcdef with the caret at 1. Trimming to 3 drops four units, the new x among
  // them, so the caret stops at 0 instead of wrapping below it.
  trial.insert("x");
  EXPECT_EQ(trial.text(), "def");
  EXPECT_EQ(trial.caret(), 0u);
}

TEST(TrialText, DeleteBackwardRemovesWholeComposedCharacters) {
  const struct {
    const char* initial;
    std::int64_t moveFirst;
    const char* text;
    std::size_t caret;
  } cases[] = {
      {"a😀", 0, "a", 1},
      {"x👨‍👩‍👧", 0, "x", 1},
      {"ae\u0301", 0, "a", 1},
      {"ae\u0301", -1, "a", 1}, // caret between the letter and its mark
      {"か\u3099き", -1, "き", 0},
      {"ab", -2, "ab", 0}, // nothing before the caret
      {"", 0, "", 0},
  };
  for (const auto& c : cases) {
    TrialText trial(c.initial, 100);
    // Moves count units, not characters, so -1 can stop between a letter and its combining mark;
    // the delete then removes both, including the mark after the caret.
    trial.moveCursor(c.moveFirst);
    trial.deleteBackward();
    EXPECT_EQ(trial.text(), c.text) << c.initial;
    EXPECT_EQ(trial.caret(), c.caret) << c.initial;
  }
}

TEST(TrialText, MoveCursorClampsAndStepsOverSurrogatePairs) {
  constexpr auto mostNegative = std::numeric_limits<std::int64_t>::min();
  constexpr auto mostPositive = std::numeric_limits<std::int64_t>::max();
  const struct {
    std::size_t start;
    std::int64_t by;
    std::size_t caret;
  } cases[] = {
      // "a😀b😀": a at 0, the first pair at 1–2, b at 3, the second pair at 4–5, length 6.
      {3, -10, 0}, {3, -1, 1},           {3, -2, 1},           {0, 2, 3}, {1, 1, 3}, {6, -1, 4},
      {3, 2, 6},   {6, mostNegative, 0}, {0, mostPositive, 6},
  };
  for (const auto& c : cases) {
    TrialText trial("a😀b😀", 100);
    // The caret begins at 6, the end, so start - 6 brings it to the start position.
    trial.moveCursor(static_cast<std::int64_t>(c.start) - 6);
    // From 3, -1 lands on 2, inside the first pair, and goes on to 1; from 0, +2 also lands on 2
    // but goes on to 3.
    trial.moveCursor(c.by);
    EXPECT_EQ(trial.caret(), c.caret) << c.start << " by " << c.by;
  }
}

TEST(TrialText, ReplaceLastAndClear) {
  TrialText trial("かa", 100);
  // TrialText has no replaceLast of its own, so this runs the default delete and insert on it.
  trial.replaceLast("b");
  EXPECT_EQ(trial.text(), "かb");
  trial.moveCursor(-1);
  trial.insert("😀");
  EXPECT_EQ(trial.text(), "か😀b");
  EXPECT_EQ(trial.contextBefore(), "か😀");
  trial.clear();
  EXPECT_EQ(trial.text(), "");
  EXPECT_EQ(trial.caret(), 0u);
  EXPECT_EQ(trial.contextBefore(), "");
}

} // namespace
} // namespace tessel
