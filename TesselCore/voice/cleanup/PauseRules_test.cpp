/*
 * Checks the two pause decisions through tables of inputs and expected results: what happens to a
 * segment's closing full stop, and when a silence cuts the stream. Both functions are stateless,
 * so rows can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include "TesselCore/voice/cleanup/PauseEnding.h"
#include "TesselCore/voice/cleanup/PauseRule.h"

namespace tessel {
namespace {

TEST(PauseEnding, KeepsTurnsOrDropsTheFullStopByTheLongestEnding) {
  const struct {
    const char* segment;
    const char* fixed;
  } cases[] = {
      {"明日は晴れです。", "明日は晴れです。"},
      {"今日は。", "今日は、"},
      {"駅まで。", "駅まで"},
      {"行ったけれども。", "行ったけれども、"},
      {"ついて。", "ついて、"},
      {"について。", "について"},
      {"たべた。", "たべた。"},
      {"は。", "は。"},
      {"。", "。"},
      {"", ""},
      {"今日は", "今日は"},
      {"今日は、", "今日は、"},
      {"晴れ。", "晴れ。"},
      // 「だから」 (3 characters) beats 「から」.
      {"雨だから。", "雨だから、"},
      {"本を。", "本を"},
      // A full stop followed by a combining mark is another character.
      {"今日は。\u3099", "今日は。\u3099"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PauseEnding::fix(c.segment), c.fixed) << c.segment;
  }
}

// The first two rows sit on either side of the limit: 10.0 - 8.5 is exactly 1.5 and cuts, 9.9 -
// 8.5 is about 1.4 and does not. Equal `lastVoiced` and `lastCut` mean no new voice, however long
// the silence.
TEST(PauseRule, CutsAfterAPauseWithVoiceSinceTheLastCut) {
  const struct {
    double now, lastVoiced, lastCut;
    bool pending, holding;
    bool cut;
  } cases[] = {
      {10.0, 8.5, 3.0, false, false, true}, {9.9, 8.5, 3.0, false, false, false},
      {10.0, 0, 3.0, false, false, false},  {10.0, 8.5, 8.5, false, false, false},
      {10.0, 8.5, 3.0, false, true, false}, {10.0, 8.5, 3.0, true, false, false},
      {100.0, 8.5, 0, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PauseRule::shouldCut(c.now, c.lastVoiced, c.lastCut, c.pending, c.holding), c.cut)
        << c.now << " " << c.lastVoiced << " " << c.lastCut;
  }
}

} // namespace
} // namespace tessel
