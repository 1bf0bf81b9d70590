#include "TesselCore/voice/TranscriptStore.h"

#include <gtest/gtest.h>

#include "TesselCore/voice/VoiceLink.h"

namespace tessel {
namespace {

using Piece = TranscriptStore::Piece;

// Far ahead of every span: results applied with it are final.
constexpr double finalPoint = 1e9;

TEST(TranscriptStore, ResultsReplaceWhatTheyMayAndAreDroppedOtherwise) {
  TranscriptStore store;
  store.apply(0, 1, 0, "きょう");
  store.apply(1, 2, 0, "は");
  EXPECT_EQ(store.volatile_(), "きょうは");
  // A final result over both provisional pieces replaces them with one final piece.
  store.apply(0, 2, 2, "今日は");
  EXPECT_EQ(store.pieces(), (std::vector<Piece>{{0, 2, "今日は", true, false}}));
  // A provisional result over an untaken final piece is dropped.
  store.apply(1.5, 2.5, 2, "わ");
  EXPECT_EQ(store.pieces().size(), 1u);
  // A result that only touches a piece removes nothing and goes after it.
  store.apply(2, 3, 2, "いい");
  store.apply(3, 4, 2, "天気");
  EXPECT_EQ(store.all(), "今日はいい天気");
  // An empty text clears what it overlaps and stores nothing.
  store.apply(2.5, 3.5, 2, "");
  EXPECT_EQ(store.all(), "今日は");
  // Taken text blocks revisions, final ones included.
  EXPECT_EQ(store.takeFinals(finalPoint), "今日は");
  store.apply(1, 2.5, finalPoint, "京は");
  EXPECT_EQ(store.pieces(), (std::vector<Piece>{{0, 2, "今日は", true, true}}));
  EXPECT_EQ(store.all(), "");
}

TEST(TranscriptStore, KeepsPiecesInStartOrderAndEqualStartsInArrivalOrder) {
  TranscriptStore store;
  store.apply(5, 6, 0, "c");
  store.apply(1, 2, 0, "a");
  store.apply(3, 3, 0, "b1"); // empty spans overlap nothing
  store.apply(3, 3, 0, "b2");
  EXPECT_EQ(store.all(), "ab1b2c");
}

TEST(TranscriptStore, FinalisationPointMarksPiecesAndNeverDecreases) {
  TranscriptStore store;
  store.apply(0, 1, 0, "a");
  store.apply(1, 3, 0, "b");
  store.apply(3, 4, 0, "c");
  store.apply(4, 4.5, 3.0, "d");
  EXPECT_EQ(store.finalizedThrough(), 3.0);
  EXPECT_EQ(store.finals(), "ab");
  EXPECT_EQ(store.volatile_(), "cd");
  store.apply(10, 11, 2.0, "e");
  EXPECT_EQ(store.finalizedThrough(), 3.0);
  store.apply(20, 21, std::nan(""), "f");
  EXPECT_EQ(store.finalizedThrough(), 3.0);
  EXPECT_TRUE(store.hasVolatile());
  EXPECT_TRUE(store.hasVolatile(3.5));
  EXPECT_FALSE(store.hasVolatile(3.0));
}

TEST(TranscriptStore, TakesFinalsBeforeTheCutAndReportsLeftovers) {
  TranscriptStore store;
  store.apply(0, 1, 1, "今日は");
  store.apply(1, 2, 1, "いい"); // provisional until the finalisation point passes 2
  store.apply(5, 6, 0, "天気"); // provisional
  // The cut is exclusive: a piece starting at the cut stays.
  EXPECT_EQ(store.takeFinals(0), "");
  const auto first = store.takeFinalsRanged(2);
  EXPECT_EQ(first.text, "今日は");
  EXPECT_EQ(first.start, 0.0);
  EXPECT_TRUE(first.leftover);
  EXPECT_EQ(store.earliestUntaken(), 1.0);
  EXPECT_TRUE(store.hasUntaken(1.5));
  EXPECT_FALSE(store.hasUntaken(1.0));
  // The earliest untaken start is noted before the take: here a piece that the take takes.
  store.apply(2, 3, 3, "は");
  const auto second = store.takeFinalsRanged(5);
  EXPECT_EQ(second.text, "いいは");
  EXPECT_EQ(second.start, 1.0);
  EXPECT_FALSE(second.leftover);
  // Taking everything returns provisional text too and leaves nothing provisional.
  EXPECT_TRUE(store.hasVolatile());
  const auto rest = store.takeAllRanged();
  EXPECT_EQ(rest.text, "天気");
  EXPECT_EQ(rest.start, 5.0);
  EXPECT_FALSE(rest.leftover);
  EXPECT_FALSE(store.hasVolatile());
  EXPECT_TRUE(std::all_of(store.pieces().begin(), store.pieces().end(),
                          [](const Piece& piece) { return piece.isFinal && piece.taken; }));
  // Nothing left: empty texts, no earliest start.
  EXPECT_EQ(store.all(), "");
  EXPECT_EQ(store.earliestUntaken(), std::nullopt);
  EXPECT_EQ(store.takeFinalsRanged(finalPoint), (TranscriptStore::Taken{"", std::nullopt, false}));
  EXPECT_EQ(store.takeAllRanged(), (TranscriptStore::Taken{"", std::nullopt, false}));
  EXPECT_EQ(store.takeAll(), "");
}

TEST(TranscriptStore, JoinsEnglishPiecesAsVoiceLinkJoinDoes) {
  const std::vector<std::vector<std::string>> cases = {
      {"hello", "world"},
      {"hello", ", world"},
      {"see", "(this", ")", "now"},
      {"ends ", "with space"},
      {"I", "think", "I", "can"},
      {"a", "\u0301", "b"},            // a lone mark lands on the joining space
      {"x ", "\u0301", "\u0301", "y"}, // the space keeps its marks and stays white space
      {"flag", "🇯🇵", "🇺🇸", "ok"},
      {"", "x", "", "y"},
      {"日本語", "の", "テスト"},
  };
  for (const auto& texts : cases) {
    TranscriptStore english(true);
    TranscriptStore japanese(false);
    std::string expected;
    std::string concatenated;
    double at = 0;
    for (const auto& text : texts) {
      english.apply(at, at + 1, finalPoint, text);
      japanese.apply(at, at + 1, finalPoint, text);
      expected = VoiceLink::join(expected, text, true);
      concatenated += text;
      at += 1;
    }
    SCOPED_TRACE(expected);
    EXPECT_EQ(english.all(), expected);
    EXPECT_EQ(english.finals(), expected);
    EXPECT_EQ(japanese.all(), concatenated);
  }
  TranscriptStore store(true);
  store.apply(0, 1, finalPoint, "hello");
  store.apply(1, 2, finalPoint, "world");
  EXPECT_EQ(store.all(), "hello world");
  store.english = false;
  EXPECT_EQ(store.all(), "helloworld");
}

} // namespace
} // namespace tessel
