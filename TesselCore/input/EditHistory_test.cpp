/*
 * Checks the history by recording edits with the text that would stand before the caret after
 * each, then comparing entries or asking for an undo at a chosen caret. Together the cases cover
 * merging, the anchor's length and comparison, the check on inserted text, and the size limit.
 */
#include "TesselCore/input/EditHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

using Kind = EditHistory::Kind;
using Entry = EditHistory::Entry;

TEST(EditHistory, BackwardDeletesMergeInDocumentOrder) {
  EditHistory history;
  history.deleted("c", "ab");
  history.deleted("b", "a");
  // The second delete puts "b" in front of "c" and moves the anchor from "ab" to "a".
  ASSERT_EQ(history.entries, (std::vector<Entry>{{Kind::deleted, "bc", "a"}}));
  EXPECT_TRUE(history.canUndo("a"));
  EXPECT_FALSE(history.canUndo("ax"));
  // A refused undo must leave the entry in place, since the next line still takes it.
  EXPECT_EQ(history.popUndo("ax"), std::nullopt);
  EXPECT_EQ(history.popUndo("a"), (Entry{Kind::deleted, "bc", "a"}));
  EXPECT_TRUE(history.entries.empty());
  EXPECT_FALSE(history.canUndo("a"));
}

TEST(EditHistory, MergesOnlyWhereTheCaretStayed) {
  EditHistory history;
  history.deleted("c", "ab");
  history.deleted("x", "ab"); // the caret moved on: not where the last delete left it
  // Same anchor as the entry before, but another kind, so it starts a new entry; "e" then joins
  // it.
  history.deletedForward("d", "ab");
  history.deletedForward("e", "ab");
  history.deletedForward("f", "a");
  // Insertions never merge, even when one directly follows the other.
  history.inserted("g", "ag");
  history.inserted("h", "agh");
  EXPECT_EQ(history.entries, (std::vector<Entry>{
                                 {Kind::deleted, "c", "ab"},
                                 {Kind::deleted, "x", "ab"},
                                 {Kind::deletedForward, "de", "ab"},
                                 {Kind::deletedForward, "f", "a"},
                                 {Kind::inserted, "g", "ag"},
                                 {Kind::inserted, "h", "agh"},
                             }));
}

TEST(EditHistory, AnchorsAreTheLastTwentyCharactersComparedCanonically) {
  const std::string longText = "0123456789abcdefghijKLM";
  EditHistory history;
  history.inserted("M", longText);
  // The text has 23 characters, so "012" falls off the front.
  EXPECT_EQ(history.entries.back().anchor, "3456789abcdefghijKLM");
  EXPECT_TRUE(history.canUndo("xyz3456789abcdefghijKLM")); // earlier text does not matter

  EditHistory kana;
  kana.deleted("い", "が");     // precomposed
  // Joins the first delete only because the anchor "が" and the decomposed text compare as equal.
  // The merged anchor is empty, which an absent text matches.
  kana.deleted("か\u3099", ""); // the decomposed が that stood before い
  EXPECT_EQ(kana.entries.size(), 1u);
  EXPECT_TRUE(kana.canUndo(std::nullopt));
  kana.inserted("ば", "は\u3099");
  EXPECT_TRUE(kana.canUndo("は\u3099"));
}

TEST(EditHistory, InsertedEntryNeedsItsTextBeforeTheCaret) {
  EditHistory history;
  history.inserted("cd", "abcd");
  EXPECT_TRUE(history.canUndo("abcd"));
  // Set by hand so that the anchor check passes and only the suffix check can refuse.
  history.entries.back().anchor = "abx";
  EXPECT_FALSE(history.canUndo("abx")); // anchor matches, the text is gone
}

TEST(EditHistory, EmptyTextsRecordNothingAndTheOldestGoBeyondTwenty) {
  EditHistory history;
  history.inserted("", "a");
  history.deleted("", "a");
  history.deletedForward("", "a");
  EXPECT_TRUE(history.entries.empty());

  // One insertion more than the limit, so "1" is dropped and "2" becomes the oldest.
  for (int edit = 1; edit <= 21; ++edit) {
    history.inserted(std::to_string(edit), "x" + std::to_string(edit));
  }
  ASSERT_EQ(history.entries.size(), EditHistory::limit);
  EXPECT_EQ(history.entries.front().text, "2");
  EXPECT_EQ(history.entries.back().text, "21");
  history.clear();
  EXPECT_TRUE(history.entries.empty());
}

} // namespace
} // namespace tessel
