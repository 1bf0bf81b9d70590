/*
 * Drives the take bookkeeping through its calls in the order an owner would make them, and also
 * with tokens built by hand to reach single cases. The tests cover what a token records, how a key
 * cut overtakes a waiting one, which text is kept and how the carry moves on, how voice is used
 * up, and what closing and restarting leave behind.
 */
#include "TesselCore/voice/VoiceTakes.h"

#include <limits>

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Token = VoiceTakes::CutToken;

// A record that needs `needed` voiced moments and has heard `times` of them, with no cut asked
// yet.
VoiceTakes heardTimes(std::int64_t needed, int times) {
  VoiceTakes takes(needed);
  for (int index = 0; index < times; ++index) {
    takes.heard();
  }
  return takes;
}

TEST(VoiceTakes, TokenRecordsWhetherTheTakeHadVoice) {
  VoiceTakes takes = heardTimes(3, 2);
  EXPECT_EQ(takes.askCut(), (Token{0, 2, false}));
  // Settles the first cut; without this the second askCut would return nothing. As tookCut is not
  // called, the two moments stay counted and one more reaches the needed three.
  ASSERT_TRUE(takes.mayTake({0, 2, false}));
  takes.heard();
  EXPECT_EQ(takes.askCut(), (Token{0, 3, true}));
}

TEST(VoiceTakes, KeyCutMakesAWaitingOrdinaryCutStale) {
  VoiceTakes takes = heardTimes(1, 1);
  const auto ordinary = takes.askCut();
  ASSERT_TRUE(ordinary);
  EXPECT_EQ(takes.askCut(), std::nullopt); // one cut waits already
  const auto key = takes.askKeyCut();
  ASSERT_TRUE(key);
  // The ordinary cut was asked in generation 0, so moving to 1 is what makes its token stale.
  EXPECT_EQ(key->generation, 1);
  EXPECT_TRUE(takes.cutWaiting());
  EXPECT_FALSE(takes.mayTake(*ordinary));
  EXPECT_TRUE(takes.cutWaiting()); // a stale token settles nothing
  EXPECT_TRUE(takes.mayTake(*key));
  EXPECT_FALSE(takes.cutWaiting());
  EXPECT_TRUE(takes.askCut()); // settled: an ordinary cut may be asked again
}

TEST(VoiceTakes, TookCutKeepsVoicedTakesAndCarriedText) {
  const struct {
    const char* name;
    bool had, carried, carryBefore, leftover;
    const char* text;
    const char* kept;
    bool carryAfter;
  } cases[] = {
      {"noise is dropped", false, false, false, false, "えー", "", false},
      {"carried text without an earlier voiced take", false, true, false, false, "はい", "", false},
      {"carried text after a voiced take", false, true, true, false, "はい", "はい", true},
      {"voice without carried text", true, false, false, false, "今日は", "今日は", true},
      {"noise after a voiced take ends the carry", false, false, true, false, "えー", "", false},
      {"empty voiced take sets the carry", true, false, false, false, "", "", true},
      {"empty noise keeps an earlier carry", false, false, true, false, "", "", true},
      {"empty noise keeps no carry", false, false, false, false, "", "", false},
      {"incomplete take leaves the carry", false, false, true, true, "えー", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VoiceTakes takes(1);
    // Builds the carry through a real voiced take: one moment reaches the needed 1, and tookCut
    // then uses it up, so the row starts with a count of 0 and the carry set.
    if (c.carryBefore) {
      takes.heard();
      takes.tookCut(*takes.askCut(), "前", false, false);
      ASSERT_TRUE(takes.carry());
    }
    // The token is made by hand with 0 voiced moments, so the result depends only on the row's
    // flags and text.
    EXPECT_EQ(takes.tookCut({takes.generation(), 0, c.had}, c.text, c.leftover, c.carried), c.kept);
    EXPECT_EQ(takes.carry(), c.carryAfter);
  }
}

TEST(VoiceTakes, TookCutUsesUpTheTokensVoiceUnlessTextIsLeftOver) {
  VoiceTakes takes = heardTimes(3, 4);
  const auto token = takes.askCut();
  takes.heard(); // after the token: belongs to the next take
  // Text left over keeps the count at 5; the complete take after it uses up the token's 4 moments
  // and leaves the 1 heard since.
  takes.tookCut(*token, "今日は", true, false);
  EXPECT_EQ(takes.voiced(), 5);
  takes.tookCut(*token, "今日は", false, false);
  EXPECT_EQ(takes.voiced(), 1);
  // Never below 0, also after the voice was dropped, and for a token from anywhere.
  takes.dropNoise();
  // The token still claims 4 moments while the count is 0, so the subtraction is held at 0.
  takes.tookCut(*token, "", false, false);
  EXPECT_EQ(takes.voiced(), 0);
  takes = heardTimes(3, 2);
  // Taking away the smallest negative number would overflow, so the count is held at the maximum
  // instead.
  takes.tookCut({0, std::numeric_limits<std::int64_t>::min(), false}, "", false, false);
  EXPECT_EQ(takes.voiced(), std::numeric_limits<std::int64_t>::max());
}

TEST(VoiceTakes, CloseAndRestart) {
  VoiceTakes takes = heardTimes(2, 2);
  const auto first = takes.askCut();
  ASSERT_TRUE(takes.mayTake(*first));
  takes.tookCut(*first, "前", false, false);
  // Gives the record a voiced moment, a carry and, with the next cut, a waiting flag, so that
  // restart has all three to clear.
  takes.heard();
  const auto token = takes.askCut();
  ASSERT_TRUE(token);
  takes.restart();
  EXPECT_EQ(takes.voiced(), 0);
  EXPECT_FALSE(takes.carry());
  EXPECT_FALSE(takes.cutWaiting());
  EXPECT_FALSE(takes.mayTake(*token));

  // Asked in generation 1; the restart after closing moves on to 2, so this token is later refused
  // as stale, and the handmade one with the current generation is needed to test the closed check.
  const auto fresh = takes.askCut();
  takes.close();
  takes.restart();
  EXPECT_TRUE(takes.closed());
  EXPECT_EQ(takes.askCut(), std::nullopt);
  EXPECT_EQ(takes.askKeyCut(), std::nullopt);
  EXPECT_FALSE(takes.mayTake(*fresh));
  EXPECT_FALSE(takes.mayTake({takes.generation(), 0, true})); // current generation, but closed
}

TEST(VoiceTakes, TookAtEndNeedsVoiceOrACarry) {
  EXPECT_EQ(heardTimes(3, 3).tookAtEnd("おわり", false), "おわり"); // no cut was ever asked
  EXPECT_EQ(heardTimes(3, 2).tookAtEnd("おわり", false), "");
  VoiceTakes carrying = heardTimes(3, 3);
  // Uses up all three moments and leaves only the carry, so the text at the end is kept only when
  // it is marked as carried.
  carrying.tookCut(*carrying.askCut(), "前", false, false);
  const VoiceTakes before = carrying;
  EXPECT_EQ(carrying.tookAtEnd("おわり", true), "おわり");
  EXPECT_EQ(carrying.tookAtEnd("おわり", false), "");
  // Comparing the whole record shows that asking for the end text changed neither the count nor
  // the carry.
  EXPECT_EQ(carrying, before);
}

} // namespace
} // namespace tessel
