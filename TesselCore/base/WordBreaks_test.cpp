/*
 * Checks the segments mainly by properties: order, bounds and coverage. The exact Japanese split
 * is left open because it depends on ICU's dictionary.
 */
#include "TesselCore/base/WordBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

// Cuts each byte range out of the text, so that expectations can be written as words.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> found;
  for (const auto& range : japaneseWordSegments(text)) {
    found.emplace_back(text.substr(range.start, range.end - range.start));
  }
  return found;
}

TEST(WordBreaks, JapaneseSegmentsLeaveOutSpacesAndPunctuation) {
  EXPECT_EQ(words("hello, world 42"), (std::vector<std::string>{"hello", "world", "42"}));
  EXPECT_EQ(words("。、 "), std::vector<std::string>{});
  EXPECT_EQ(words(""), std::vector<std::string>{});
  // Every segment lies inside the text, in order, and the words cover all the kana and kanji.
  const std::string_view sentence = "今日は良い天気ですね。";
  std::size_t previousEnd = 0;
  std::string joined;
  for (const auto& range : japaneseWordSegments(sentence)) {
    // Ranges may leave gaps, where punctuation was dropped, but may not overlap.
    EXPECT_LE(previousEnd, range.start);
    EXPECT_LT(range.start, range.end);
    EXPECT_LE(range.end, sentence.size());
    joined += sentence.substr(range.start, range.end - range.start);
    previousEnd = range.end;
  }
  // Joining hides where the words divide; only the final "。" is missing.
  EXPECT_EQ(joined, "今日は良い天気ですね");
}

TEST(WordBreaks, IllFormedTextGivesRangesInsideIt) {
  // The text is 9 bytes long and ends in a truncated sequence, which must not push a range past
  // the end.
  const std::string_view text = "漢\xff字\xe3\x81";
  for (const auto& range : japaneseWordSegments(text)) {
    EXPECT_LT(range.start, range.end);
    EXPECT_LE(range.end, text.size());
  }
}

} // namespace
} // namespace tessel
