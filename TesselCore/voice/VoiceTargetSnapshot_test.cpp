/*
 * Checks how much text a snapshot keeps and when a field still counts as the same one. One table
 * drives the matching rule with a few shared snapshots: one with ordinary text, one longer than
 * the compared lengths, and three blank ones that differ only in their echo. A last test covers
 * how the count of own characters is read.
 */
#include "TesselCore/voice/VoiceTargetSnapshot.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/Repeated.h"

namespace tessel {
namespace {

using test::repeated;

TEST(VoiceTargetSnapshot, KeepsTheLast80CharactersBeforeAndFirst40After) {
  // 81 characters, one more than is kept, so only the leading 前 falls away.
  const std::string before = "前" + repeated("あ", 79) + "終";
  // 50 characters, of which 始 and 39 emoji are kept. Each emoji is two scalars but one character,
  // so a cut counted in scalars would keep fewer.
  const std::string after = "始" + repeated("👍🏽", 49);
  const VoiceTargetSnapshot snapshot("doc", before, after, 3, false);
  EXPECT_EQ(snapshot.before, repeated("あ", 79) + "終");
  EXPECT_EQ(snapshot.after, "始" + repeated("👍🏽", 39));
  EXPECT_EQ(snapshot.ownCount, 3);
  EXPECT_EQ(snapshot.echo, false);
  const VoiceTargetSnapshot shorter("doc", "abc", "", 0, std::nullopt);
  EXPECT_EQ(shorter.before, "abc");
  EXPECT_EQ(shorter.after, "");
}

TEST(VoiceTargetRule, SameFieldAndPlace) {
  using Text = std::optional<std::string_view>;
  // ownCount 2 covers the own text ab, so rows with ab have nothing typed since, and rows with
  // abいい have いい typed since.
  const VoiceTargetSnapshot typed("doc", "今日は", "です。", 2, std::nullopt);
  const std::string longAfter = repeated("x", 20);
  // 50 characters before and 24 after, all within the kept lengths but beyond the compared 40 and
  // 20, so differences farther out must not matter.
  const VoiceTargetSnapshot longContext("doc", repeated("b", 50), longAfter + "tail", 0, {});
  // These strings are named because the table holds only views of them, which must not outlive the
  // text.
  const std::string fiftyBs = repeated("b", 50);
  const std::string otherTail = longAfter + "other";
  // The last 40 characters are all b, so the changed front lies outside the comparison.
  const std::string changedFront = "changed" + repeated("b", 40);
  // Exactly 40 characters, which puts the c at the farthest place that is still compared.
  const std::string changed40th = "c" + repeated("b", 39);
  const VoiceTargetSnapshot blank("doc", "", "", 0, std::nullopt);
  // The three blank snapshots separate the echo cases. With nothing typed and blind typing not
  // allowed, only the one known to stay blank is refused; after own typing with blind typing
  // allowed, it is the only one accepted.
  const VoiceTargetSnapshot blankSilent("doc", "", "", 0, false);
  const VoiceTargetSnapshot blankEcho("doc", "", "", 0, true);
  const struct {
    const char* name;
    // A reference, so several rows can share one snapshot, which has to outlive the table.
    const VoiceTargetSnapshot& snapshot;
    std::string_view document;
    Text before, after;
    std::string_view own;
    bool allowBlind;
    bool same;
  } cases[] = {
      {"unchanged", typed, "doc", "今日は", "です。", "ab", false, true},
      {"another document", typed, "other", "今日は", "です。", "ab", false, false},
      {"own text typed since", typed, "doc", "今日はいい", "です。", "abいい", false, true},
      {"own text typed since but not shown", typed, "doc", "今日は", "です。", "abいい", false,
       false},
      {"text after the cursor gone", typed, "doc", "今日は", std::nullopt, "ab", false, false},
      {"text after the cursor appeared", blank, "doc", std::nullopt, "new", "", true, false},
      {"after: only the shorter stretch is compared", typed, "doc", "今日は", "で", "ab", false,
       true},
      {"after differs", typed, "doc", "今日は", "だよ", "ab", false, false},
      {"after: only 20 characters are compared", longContext, "doc", fiftyBs, otherTail, "", false,
       true},
      {"before: only 40 characters are compared", longContext, "doc", changedFront, longAfter, "",
       false, true},
      {"before: the 40th character back counts", longContext, "doc", changed40th, longAfter, "",
       false, false},
      {"before shown but nothing expected", blank, "doc", "x", std::nullopt, "", true, false},
      {"blank and nothing typed, blind allowed", blankSilent, "doc", std::nullopt, std::nullopt, "",
       true, true},
      {"blank and nothing typed, echo unknown", blank, "doc", std::nullopt, "", "", false, true},
      {"blank and nothing typed, echo shows text", blankEcho, "doc", "", std::nullopt, "", false,
       true},
      {"blank and nothing typed, context known blank", blankSilent, "doc", std::nullopt,
       std::nullopt, "", false, false},
      {"blank after own typing, blind, context known blank", blankSilent, "doc", std::nullopt,
       std::nullopt, "abc", true, true},
      {"blank after own typing, not blind", blankSilent, "doc", std::nullopt, std::nullopt, "abc",
       false, false},
      {"blank after own typing, echo unknown", blank, "doc", std::nullopt, std::nullopt, "abc",
       true, false},
      {"blank after own typing, echo shows text", blankEcho, "doc", std::nullopt, std::nullopt,
       "abc", true, false},
      {"blank though text stood before the cursor", typed, "doc", std::nullopt, "です。", "ab",
       true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VoiceTargetRule::same(c.snapshot, c.document, c.before, c.after, c.own, c.allowBlind),
              c.same);
  }
}

TEST(VoiceTargetRule, OwnCountIsInCharactersAndNegativeCountsAsZero) {
  // The family emoji is the one counted character, so かな is what the field should show now.
  VoiceTargetSnapshot snapshot("doc", "", "", 1, false);
  // One own character (an emoji of several scalars) was there; the rest is new.
  EXPECT_TRUE(VoiceTargetRule::same(snapshot, "doc", "かな", std::nullopt,
                                    "👨‍👩‍👧かな", false));
  // Read as 0, so the whole own text xy counts as typed since the snapshot.
  snapshot.ownCount = -5;
  EXPECT_TRUE(VoiceTargetRule::same(snapshot, "doc", "xy", std::nullopt, "xy", false));
  // More than the two own characters there are. The context is blank, known to stay blank and not
  // allowed blind, so the answer is false.
  snapshot.ownCount = 1000;
  EXPECT_FALSE(VoiceTargetRule::same(snapshot, "doc", std::nullopt, std::nullopt, "xy", false));
}

} // namespace
} // namespace tessel
