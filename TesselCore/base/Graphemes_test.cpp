/*
 * Checks the cluster functions and GraphemeCursor in two ways: against literal counts and offsets,
 * and against each other. Tables with fixed answers pin graphemeCount, graphemes and
 * graphemeBoundaries first; later tests then take graphemeBoundaries as the reference for the
 * other queries, for cursor walks and for calls from several threads. Two helpers produce lists
 * comparable with it: boundariesThroughIcu forces a text off the fast path, and walkedBoundaries
 * records a cursor's steps. The fixed tables therefore carry the rest, since an error shared by
 * both sides of a comparison would not show there.
 */
#include "TesselCore/base/Graphemes.h"

#include "TesselCore/base/Scalars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tessel {
namespace {

using namespace std::string_view_literals;

// Appending U+00E9 (precomposed, a cluster of its own) pushes a text off the ASCII/kana fast
// path without changing its boundaries, so the two paths can be compared through the API.
constexpr std::string_view offFastPath = "\u00E9";

std::vector<std::size_t> boundariesThroughIcu(const std::string& text) {
  // The suffix adds one boundary at the very end, which is dropped again: "ab" gives {0, 1, 2, 4}
  // and is returned as {0, 1, 2}.
  auto boundaries = graphemeBoundaries(text + std::string(offFastPath));
  boundaries.pop_back();
  return boundaries;
}

TEST(Graphemes, CountsUserPerceivedCharacters) {
  const struct {
    const char* name;
    // A view keeps its own length, which the embedded NUL row needs: without the sv suffix the
    // literal would end at the NUL and count as 1 instead of 3.
    std::string_view text;
    std::size_t expected;
  } cases[] = {
      {"empty", "", 0},
      {"ascii", "abc", 3},
      {"precomposed ga", "が", 1},
      {"ka + combining voiced mark", "か\u3099", 1},
      {"ka + combining semi-voiced mark", "か\u309A", 1},
      {"lone combining voiced mark", "\u3099", 1},
      {"spacing voiced mark stands alone", "か\u309B", 2},
      {"kana reading", "きょうはいいてんきですねあしたもはれるか", 20},
      {"kana and ascii with CR LF", "abcかな\r\nカナ", 8},
      {"CR LF is one", "a\r\nb", 3},
      {"CR CR LF", "\r\r\n", 2},
      {"LF CR is two", "\n\r", 2},
      {"embedded NUL", "a\0b\u0301"sv, 3},
      {"family ZWJ sequence", "👨‍👩‍👧‍👦", 1},
      {"two flags", "🇯🇵🇺🇸", 2},
      {"odd regional indicator", "🇯🇵🇺", 2},
      {"skin tone modifier", "👍🏽", 1},
      {"two combining marks", "e\u0301\u0323", 1},
      {"Hangul jamo L V T", "\u1100\u1161\u11A8", 1},
      {"Hangul jamo L V T then L V", "\u1100\u1161\u11A8\u1100\u1161", 2},
      {"half-width ka + half-width voiced mark", "ｶﾞ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(graphemeCount(c.text), c.expected);
    EXPECT_EQ(graphemes(c.text).size(), c.expected);
  }
}

// Offsets are in UTF-8 bytes: e and its accent take 1 + 2 bytes and the flag two scalars of 4,
// hence 0, 3, 11. The empty text still has the boundary 0 but no cluster.
TEST(Graphemes, SplitsIntoClustersAtByteBoundaries) {
  const struct {
    std::string_view text;
    std::vector<std::size_t> boundaries;
    std::vector<std::string_view> clusters;
  } cases[] = {
      {"", {0}, {}},
      {"a\r\nが", {0, 1, 3, 6}, {"a", "\r\n", "が"}},
      {"か\u3099x", {0, 6, 7}, {"か\u3099", "x"}},
      {"e\u0301🇯🇵", {0, 3, 11}, {"e\u0301", "🇯🇵"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(graphemeBoundaries(c.text), c.boundaries);
    EXPECT_EQ(graphemes(c.text), c.clusters);
  }
}

// Covers all 128 × 128 pairs, controls included. CR LF is the one pair that stays together, with
// boundaries {0, 2}; the others give {0, 1, 2}.
TEST(Graphemes, FastPathAgreesWithIcuOnEveryAsciiPair) {
  for (int a = 0; a < 0x80; ++a) {
    for (int b = 0; b < 0x80; ++b) {
      const std::string text{static_cast<char>(a), static_cast<char>(b)};
      SCOPED_TRACE(testing::Message() << "bytes " << a << ", " << b);
      // ASSERT stops at the first differing pair, so a broken rule does not print thousands of
      // failures.
      ASSERT_EQ(graphemeBoundaries(text), boundariesThroughIcu(text));
    }
  }
}

TEST(Graphemes, FastPathAgreesWithIcuOnKana) {
  // Every fast-path kana, each followed by a kana, an ASCII letter and a CR LF in turn.
  std::string text;
  for (char32_t c = 0x3041; c <= 0x30FF; ++c) {
    // U+3099 and U+309A are combining marks and U+3097 and U+3098 lie outside isStandaloneKana;
    // one of them would send the whole text to ICU and leave nothing to compare.
    if (c >= 0x3097 && c <= 0x309A) {
      continue;
    }
    text += fromScalar(c);
    // The remainder picks the follower: U+3041 leaves 2 and is followed directly by U+3042, which
    // leaves 0 and gets x, and U+3043 leaves 1 and gets CR LF.
    text += (c % 3 == 0) ? "x" : (c % 3 == 1) ? "\r\n" : "";
  }
  ASSERT_EQ(graphemeCount(text), graphemeBoundaries(text).size() - 1);
  EXPECT_EQ(graphemeBoundaries(text), boundariesThroughIcu(text));
}

TEST(Graphemes, QueriesAgreeWithEachOther) {
  const std::string_view texts[] = {
      "plain ascii\r\n",
      "かなカナ\r\nabc",
      "が and か\u3099",
      "👨‍👩‍👧‍👦🇯🇵🇺👍🏽e\u0301\u0323\u1100\u1161\u11A8\r\r\n",
      "\xff\xe3\x81 bad \xed\xa0\x80 utf8 \xf0\x9f\x98",
  };
  for (const auto text : texts) {
    SCOPED_TRACE(text);
    const auto boundaries = graphemeBoundaries(text);
    const auto clusters = graphemes(text);
    ASSERT_EQ(graphemeCount(text), clusters.size());
    // n clusters have n + 1 boundaries, because both ends of the text are listed.
    ASSERT_EQ(boundaries.size(), clusters.size() + 1);
    EXPECT_EQ(boundaries.back(), text.size());

    std::string joined;
    for (const auto cluster : clusters) {
      EXPECT_FALSE(cluster.empty());
      joined += cluster;
    }
    // Joining the views must restore the text byte for byte, so no byte is lost or repeated, even
    // in the ill-formed sample.
    EXPECT_EQ(joined, text);

    // The last index equals the cluster count, so this also checks that the offset one past the
    // last cluster is text.size().
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
      EXPECT_EQ(byteOffsetOfGrapheme(text, i), boundaries[i]) << "cluster " << i;
    }
    // Runs one past text.size(), an offset that is never listed and so must be refused.
    for (std::size_t offset = 0; offset <= text.size() + 1; ++offset) {
      const bool listed =
          std::find(boundaries.begin(), boundaries.end(), offset) != boundaries.end();
      EXPECT_EQ(isGraphemeBoundary(text, offset), listed) << "offset " << offset;
    }
  }
}

TEST(Graphemes, BoundaryChecksFallInsideSequencesAndClusters) {
  const std::string_view text = "が\r\nx\u0301";
  const struct {
    std::size_t offset;
    bool expected;
  } cases[] = {
      {0, true}, {1, false}, // inside the UTF-8 of が
      {3, true}, {4, false}, // between CR and LF
      {5, true}, {6, false}, // before the combining accent
      {8, true}, {9, false}, // past the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(isGraphemeBoundary(text, c.offset), c.expected);
  }
  // ASCII only, so this asks about the middle of a CR LF on the fast path; the accent in the text
  // above sends that one to ICU.
  EXPECT_FALSE(isGraphemeBoundary("a\r\nb", 2));
  EXPECT_TRUE(isGraphemeBoundary("", 0));
}

TEST(Graphemes, CutsClampToTheClusterCount) {
  // Clusters: a, 👍🏽, が, CR LF, z.
  const std::string_view text = "a👍🏽が\r\nz";
  EXPECT_EQ(firstGraphemes(text, 0), "");
  EXPECT_EQ(firstGraphemes(text, 2), "a👍🏽");
  EXPECT_EQ(firstGraphemes(text, 5), text);
  EXPECT_EQ(firstGraphemes(text, 99), text);

  EXPECT_EQ(lastGraphemes(text, 0), "");
  EXPECT_EQ(lastGraphemes(text, 2), "\r\nz");
  EXPECT_EQ(lastGraphemes(text, 99), text);

  EXPECT_EQ(graphemeSlice(text, 1, 3), "👍🏽が");
  EXPECT_EQ(graphemeSlice(text, 3, 99), "\r\nz");
  EXPECT_EQ(graphemeSlice(text, 0, 99), text);
  // Reversed bounds give an empty view; they are not swapped.
  EXPECT_EQ(graphemeSlice(text, 4, 2), "");
  // Both bounds clamp to 5, the cluster count, which leaves an empty range.
  EXPECT_EQ(graphemeSlice(text, 99, 100), "");

  // Cluster 2 starts after a (1 byte) and the thumb with its skin tone (4 + 4 bytes).
  EXPECT_EQ(byteOffsetOfGrapheme(text, 2), 9u);
  EXPECT_EQ(byteOffsetOfGrapheme(text, 5), text.size());
  EXPECT_EQ(byteOffsetOfGrapheme(text, 99), text.size());

  EXPECT_EQ(firstGraphemes("", 3), "");
  EXPECT_EQ(lastGraphemes("", 3), "");
  EXPECT_EQ(graphemeSlice("", 0, 3), "");
  EXPECT_EQ(byteOffsetOfGrapheme("", 3), 0u);
}

TEST(Graphemes, IllFormedUtf8CoversEveryByte) {
  const std::string_view texts[] = {
      "\xff",         "\xe3\x81",         "か\xe3\x82", "\xc0\xaf",
      "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80\x80あ", "a\xe3\x81\x8b\xe3\x82",
  };
  for (const auto text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const auto boundaries = graphemeBoundaries(text);
    // Each sample has at least one byte, so 0 and the size are separate boundaries. ASSERT also
    // keeps front() and back() below from running on an empty list.
    ASSERT_GE(boundaries.size(), 2u);
    EXPECT_EQ(boundaries.front(), 0u);
    EXPECT_EQ(boundaries.back(), text.size());
    EXPECT_TRUE(std::is_sorted(boundaries.begin(), boundaries.end(), std::less_equal<>()) &&
                std::adjacent_find(boundaries.begin(), boundaries.end()) == boundaries.end());
    EXPECT_EQ(graphemeCount(text), boundaries.size() - 1);
  }
}

// Every boundary a cursor passes walking from one end to the other, in text order.
std::vector<std::size_t> walkedBoundaries(std::string_view text, GraphemeCursor::Start start) {
  GraphemeCursor cursor(text, start);
  const bool forward = start == GraphemeCursor::Start::front;
  // The starting offset is recorded by hand because next() and previous() only lead to further
  // boundaries; for an empty text it is the whole answer, {0}.
  std::vector<std::size_t> boundaries{cursor.offset()};
  // A cursor does not move past the end it starts at.
  if (forward ? cursor.previous() : cursor.next()) {
    // An empty list can never equal graphemeBoundaries, which holds at least 0, so the caller's
    // comparison fails.
    return {};
  }
  while (forward ? cursor.next() : cursor.previous()) {
    boundaries.push_back(cursor.offset());
  }
  if (!forward) {
    std::reverse(boundaries.begin(), boundaries.end());
  }
  return boundaries;
}

TEST(GraphemeCursor, WalksTheSameBoundariesBothWays) {
  const std::string texts[] = {
      "",
      "abc",
      "a\r\nb\n\r\n\r",   // fast path, CR LF at either end of a step
      "きょうは\r\nいい", // fast path, kana
      "a\r\nが👨‍👩‍👧‍👦e\u0301🇯🇵🇺\r", // ICU
      "か\u3099\r\n\u1100\u1161\u11A8x",
      "\xff\xe3\x81か\xe3\x82\x80\x80あ\xf4\x90\x80\x80", // ill-formed
      "a\xe3\x81\r\n\xc0\xaf",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(walkedBoundaries(text, GraphemeCursor::Start::front), graphemeBoundaries(text));
    EXPECT_EQ(walkedBoundaries(text, GraphemeCursor::Start::back), graphemeBoundaries(text));
  }
}

TEST(GraphemeCursor, TwinsWalkTheSameTextFromEitherEnd) {
  for (const std::string_view text :
       {"a\r\nきょう"sv, "a\r\nが👨‍👩‍👧‍👦🇯🇵🇺\r"sv, ""sv}) {
    SCOPED_TRACE(testing::PrintToString(text));
    GraphemeCursor front(text);
    // Moves front off the start where it can, so the twins below must take their position from the
    // Start argument and not from the cursor they were made from.
    ASSERT_EQ(front.next(), !text.empty());
    GraphemeCursor back = front.twin(GraphemeCursor::Start::back);
    GraphemeCursor again = back.twin(GraphemeCursor::Start::front);
    EXPECT_EQ(back.offset(), text.size());
    EXPECT_EQ(again.offset(), 0u);
    std::vector<std::size_t> backward{back.offset()};
    while (back.previous()) {
      backward.push_back(back.offset());
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, graphemeBoundaries(text));
  }
}

TEST(GraphemeCursor, TurnsBackAnywhere) {
  const std::string_view text = "a👨‍👩‍👧‍👦\r\nか\u3099🇯🇵🇺";
  const auto boundaries = graphemeBoundaries(text);
  // Turns round at each boundary, both ends included. The three regional indicators at the end are
  // the hard case: they pair from the front, so the first step back from the end must cover the
  // last one alone (4 bytes) and the next step the flag (8 bytes).
  for (std::size_t turn = 0; turn < boundaries.size(); ++turn) {
    SCOPED_TRACE(turn);
    GraphemeCursor cursor(text);
    for (std::size_t step = 0; step < turn; ++step) {
      ASSERT_TRUE(cursor.next());
    }
    for (std::size_t back = turn; back > 0; --back) {
      ASSERT_TRUE(cursor.previous());
      EXPECT_EQ(cursor.offset(), boundaries[back - 1]);
    }
    EXPECT_FALSE(cursor.previous());
  }
}

TEST(GraphemeCursor, SeveralWalkAtOnceOnOneThread) {
  const std::string_view first = "👨‍👩‍👧‍👦 e\u0301 か\u3099 🇯🇵🇺🇸";
  const std::string_view second = "🇯🇵a\u0301\u0323b👍🏽";
  GraphemeCursor a(first);
  GraphemeCursor b(second);
  std::vector<std::size_t> firstSeen{0};
  std::vector<std::size_t> secondSeen{0};
  bool moved = true;
  while (moved) {
    // The loop ends after a round in which neither cursor moved. The second text has 4 clusters
    // and the first 8, so b stays at its end while a goes on.
    moved = false;
    if (a.next()) {
      firstSeen.push_back(a.offset());
      moved = true;
    }
    // A walk started and finished in between leaves both cursors where they were.
    EXPECT_EQ(graphemeCount(second), 4u);
    if (b.next()) {
      secondSeen.push_back(b.offset());
      moved = true;
    }
  }
  EXPECT_EQ(firstSeen, graphemeBoundaries(first));
  EXPECT_EQ(secondSeen, graphemeBoundaries(second));
}

TEST(Graphemes, ThreadsEachUseTheirOwnIterator) {
  const std::string_view text = "👨‍👩‍👧‍👦 e\u0301 か\u3099 🇯🇵🇺🇸";
  const auto expected = graphemeBoundaries(text);
  // One counter per thread, sized before the threads start: each thread writes only its own
  // element and the references to them stay valid.
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  threads.reserve(mismatches.size());
  for (auto& count : mismatches) {
    threads.emplace_back([&text, &expected, &count] {
      for (int i = 0; i < 200; ++i) {
        count += graphemeBoundaries(text) != expected ? 1 : 0;
      }
    });
  }
  // Joining comes before the counters are read, and keeps the locals captured by reference alive
  // while the threads run.
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

} // namespace
} // namespace tessel
