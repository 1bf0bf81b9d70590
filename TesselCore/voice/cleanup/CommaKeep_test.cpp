#include "TesselCore/voice/cleanup/CommaKeep.h"

#include <gtest/gtest.h>

namespace tessel::CommaKeep {
namespace {

TEST(CommaKeep, DropsCommasBetweenHeardNeighbours) {
  const struct {
    const char* heard;
    const char* tidied;
    const char* kept;
  } cases[] = {
      {"明日は会議です", "明日は、会議です", "明日は会議です"},
      {"明日は。会議です", "明日は、会議です", "明日は、会議です"},
      {"えーと明日は会議です", "明日は、会議です", "明日は会議です"},
      // The comma stands where a filler went: its neighbours were not adjacent when heard.
      {"明日はえーと会議です", "明日は、会議です", "明日は、会議です"},
      // Only 「、」 and 「，」 go; added sentence ends stay.
      {"明日は会議です", "明日は。会議です！", "明日は。会議です！"},
      {"明日は会議です", "明日は，会議です?", "明日は会議です?"},
      // At the start, after the last character, in a reworded place.
      {"明日は会議です", "、明日は会議です、", "、明日は会議です、"},
      {"明日は会議です", "明日は、打ち合わせです", "明日は、打ち合わせです"},
      {"明日は会議です", "、。", "、。"},
      {"", "明日は、会議です", "明日は、会議です"},
      {"明日は会議です", "", ""},
      // Canonically equal characters align: が written with a combining mark.
      {"か\u3099くせい", "が、くせい", "がくせい"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dropAdded(c.heard, c.tidied), c.kept) << c.heard << " / " << c.tidied;
  }
}

TEST(CommaKeep, RepeatedCharactersFollowTheGreedyScriptsTieBreak) {
  // Heard ああ, tidied あああ: every minimal script inserts one あ; the greedy walk keeps the
  // two heard ones first and inserts the last, so the first comma sits between heard
  // neighbours (dropped) and the second before the inserted one (kept).
  EXPECT_EQ(dropAdded("ああ", "あ、あ、あ"), "ああ、あ");
  // Heard あああ, tidied ああ: the last heard あ is the one removed.
  EXPECT_EQ(dropAdded("あああ", "あ、あ"), "ああ");
  // Heard あいあ, tidied ああ: い goes, so the two あ were not neighbours.
  EXPECT_EQ(dropAdded("あいあ", "あ、あ"), "あ、あ");
  // Heard ababa, tidied aba: of the scripts that remove two characters, the greedy walk keeps
  // the common prefix and removes the last two, so both commas sit between heard neighbours.
  EXPECT_EQ(dropAdded("ababa", "a、b、a"), "aba");
}

} // namespace
} // namespace tessel::CommaKeep
