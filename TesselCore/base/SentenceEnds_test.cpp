/*
 * Puts the same characters through isSentenceMark and isSentenceEnd, so that the line feed shows
 * up as the one row where they differ. The remaining rows are near misses: other punctuation, two
 * marks together, a mark with a combining accent and a truncated sequence.
 */
#include "TesselCore/base/SentenceEnds.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(SentenceEnds, MarksEndSentencesAndALineFeedEndsOnlyALine) {
  const struct {
    std::string_view character;
    bool mark;
    bool end;
  } cases[] = {
      {"。", true, true},         {"！", true, true},   {"？", true, true},
      {"!", true, true},          {"?", true, true},    {"\n", false, true},
      {"\r\n", false, false},     {"\r", false, false}, {"、", false, false},
      {"．", false, false},       {".", false, false},  {"", false, false},
      {"。。", false, false},     {"!?", false, false}, {"?\u0301", false, false},
      {"\xE3\x80", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isSentenceMark(c.character), c.mark) << c.character;
    EXPECT_EQ(isSentenceEnd(c.character), c.end) << c.character;
  }
  // These calls take the char32_t overloads, without the UTF-8 decoding.
  EXPECT_TRUE(isSentenceMark(U'\u3002'));
  EXPECT_FALSE(isSentenceMark(U'\n'));
  EXPECT_TRUE(isSentenceEnd(U'\n'));
  EXPECT_FALSE(isSentenceEnd(U'\u3001'));
}

} // namespace
} // namespace tessel
