/*
 * Pins how two Japanese texts are compared by sound: splitting readings into moras, measuring
 * their distance and vowels, applying the near rule and generating readings of close sound. The
 * first tests cover the building blocks, and the later ones use them through sound and rejectNear
 * on real words, so their expected values depend on the tokenizer's readings. Texts with sound
 * marks written apart must give the same results as composed ones. Each test builds its own rules
 * and evidence, so the order of the tests does not matter.
 */
#include "TesselCore/voice/cleanup/VoiceFixSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/Json.h"

namespace tessel {
namespace {

using Strings = std::vector<std::string>;
using VoiceFix::Edit;
using VoiceFix::Evidence;
using VoiceFix::NearRule;
using VoiceFix::Sound;

TEST(VoiceFixSound, MorasAndVowels) {
  EXPECT_EQ(VoiceFix::moras("きょう"), (Strings{"きょ", "う"}));
  EXPECT_EQ(VoiceFix::moras("ちゃっと"), (Strings{"ちゃ", "っ", "と"}));
  // A small kana joins the mora before it, so one at the very start has nothing to join and stands
  // as a mora of its own.
  EXPECT_EQ(VoiceFix::moras("ゃあ"), (Strings{"ゃ", "あ"}));
  EXPECT_TRUE(VoiceFix::moras("").empty());
  const std::vector<std::pair<std::string, std::string>> vowels{
      {"きゃ", "a"}, {"ん", "ん"}, {"ー", "ー"}, {"っ", "っ"}, {"し", "i"},
      {"ぁ", "a"},   {"ゃ", "a"},  {"x", "?"},   {"", "?"},
  };
  for (const auto& [mora, vowel] : vowels) {
    EXPECT_EQ(VoiceFix::vowel(mora), vowel) << mora;
  }
  // A kana and its sound mark written apart are one character.
  EXPECT_EQ(VoiceFix::moras("き\u3099ゃく"), (Strings{"き\u3099ゃ", "く"}));
  EXPECT_EQ(VoiceFix::vowel("か\u3099"), "a");
}

TEST(VoiceFixSound, DecomposedTextSoundsAsComposed) {
  EXPECT_EQ(VoiceFix::sound("か\u3099っこう", "学校"), (Sound{true, 4, 4, 0, true, 0}));
  EXPECT_EQ(VoiceFix::sound("か\u3099か", "がか"), (Sound{true, 2, 2, 0, true, 0}));
  EXPECT_EQ(VoiceFix::editDistance({"か\u3099", "さ"}, {"が", "さ"}), 0U);
  // The shorter list has two elements. The prefix takes が and the suffix さ, so the unmatched か is
  // left in the longer list.
  EXPECT_EQ(VoiceFix::commonEnds({"が", "か", "さ"}, {"か\u3099", "さ"}),
            (std::pair<std::size_t, std::size_t>{1, 1}));
  // The context holds ガ written apart; 曜 in a decomposed text is still a date.
  NearRule context;
  context.requireContextWord = true;
  const Evidence evidence{std::nullopt, "カ\u3099"};
  EXPECT_EQ(VoiceFix::rejectNear({"かむ", "ガム", {}}, context, evidence, 0), std::nullopt);
  EXPECT_EQ(VoiceFix::rejectNear({"か\u3099曜", "火曜", {}}, NearRule{}, {}, 0), "near-date");
  // The same readings, with the unchanged characters as given.
  EXPECT_EQ(VoiceFix::nearReadings("か\u3099さ", 3),
            (Strings{"かさ", "か\u3099ざ", "か\u3099さう"}));
}

TEST(VoiceFixSound, SoundOfTwoTexts) {
  // MeCab reads 公園 and 講演 both こうえん.
  EXPECT_EQ(VoiceFix::sound("公園", "講演"), (Sound{true, 4, 4, 0, true, 0}));
  // The moras are そ・う・し・ん and そ・う・ぎ・ん. Only the third position differs, and し and ぎ share the
  // vowel i, so the vowels agree with one consonant difference.
  EXPECT_EQ(VoiceFix::sound("そうしん", "そうぎん"), (Sound{false, 4, 4, 1, true, 1}));
  // ん counts as its own vowel, so ん against い breaks the vowel match, and consonantDiffs stays 0
  // although one mora differs.
  EXPECT_EQ(VoiceFix::sound("こうえん", "こうえい"), (Sound{false, 4, 4, 1, false, 0}));
  // きょう is two moras and きよう three. Turning きょ into き and inserting よ makes a distance of 2, and
  // unequal counts rule out matching vowels.
  EXPECT_EQ(VoiceFix::sound("きょう", "きよう"), (Sound{false, 2, 3, 2, false, 0}));
  EXPECT_EQ(VoiceFix::sound("ABC", "講演"), std::nullopt);
  EXPECT_EQ(VoiceFix::sound("講演", ""), std::nullopt);
}

TEST(VoiceFixSound, SoundJson) {
  const Sound value{false, 4, 4, 1, true, 1};
  // A failed encoding becomes the empty string, which does not decode to the value, so the failure
  // shows up here too.
  EXPECT_EQ(decodeJson<Sound>(encodeJson(value).value_or("")), value);
  EXPECT_EQ(decodeJson<Sound>(R"({"same":true,"morasFrom":2,"morasTo":3,"moraDistance":1,)"
                              R"("vowelsSame":false,"consonantDiffs":0})"),
            (Sound{true, 2, 3, 1, false, 0}));
  // consonantDiffs is absent here. The default in the struct does not stand in for it, so decoding
  // fails.
  EXPECT_FALSE(decodeJson<Sound>(R"({"same":true,"morasFrom":2,"morasTo":3,"moraDistance":1,)"
                                 R"("vowelsSame":false})"));
}

TEST(VoiceFixSound, NearRule) {
  const NearRule defaults;
  NearRule kind;
  kind.requireKindNear = true;
  NearRule unsure;
  unsure.requireLowConfidence = true;
  NearRule context;
  context.requireContextWord = true;
  // げつよう and かよう are two moras apart, within this limit of 3, so the distance cannot be what turns
  // 月曜 → 火曜 away.
  NearRule far;
  far.maxMoraDistance = 3;
  const Evidence none;
  const Evidence evidence = Evidence::fromContext(
      Strings{"", "創"}, VoiceFix::Context{"メール", "", "信号", {{"そうしん", "送信"}}});
  // The hint adds its word 送信 but not its reading そうしん. That is why the replacement そうしん, which
  // shares no character with this text, ends as near-context below.
  EXPECT_EQ(evidence.contextText, "メール信号送信");

  struct Case {
    Edit edit;
    const NearRule* rule;
    const Evidence* evidence;
    int nearCount;
    std::optional<std::string> reason;
  };
  // そうし (創始) and そうしん (送信) differ by one mora.
  const std::vector<Case> cases{
      {{"創始", "送信", {}}, &defaults, &none, 0, std::nullopt},
      {{"創始", "送信", {}}, &defaults, &none, 1, "near-many"},
      {{"月曜", "火曜", {}}, &far, &none, 0, "near-date"},
      {{"三月", "三日", {}}, &far, &none, 0, "near-date"},
      // 月 on both sides is no date change: いちがつ against にがつ is two moras apart.
      {{"一月", "二月", {}}, &defaults, &none, 0, "near-far"},
      {{"創始", "送信", {}}, &kind, &none, 0, "near-kind"},
      {{"創始", "送信", "same"}, &kind, &none, 0, "near-kind"},
      {{"創始", "送信", "near"}, &kind, &none, 0, std::nullopt},
      {{"ABC", "送信", {}}, &defaults, &none, 0, "unreadable"},
      {{"結局", "曲", {}}, &defaults, &none, 0, "near-far"},
      {{"木", "気", {}}, &far, &none, 0, "near-short"},
      {{"創始", "送信", {}}, &unsure, &none, 0, "near-confident"},
      {{"創始", "送信", {}}, &unsure, &evidence, 0, std::nullopt},
      {{"創始", "そうしん", {}}, &context, &evidence, 0, "near-context"},
      {{"創始", "送信", {}}, &context, &evidence, 0, std::nullopt},
      {{"創始", "送信", {}}, &context, &none, 0, "near-context"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VoiceFix::rejectNear(c.edit, *c.rule, *c.evidence, c.nearCount), c.reason)
        << c.edit.from << " → " << c.edit.to;
  }
}

TEST(VoiceFixSound, NearReadings) {
  // Swaps come first, position by position, then the insertions, which here are added at the end.
  EXPECT_EQ(VoiceFix::nearReadings("かさ", 10),
            (Strings{"がさ", "かざ", "かさう", "かさっ", "かさん", "かさー"}));
  EXPECT_EQ(VoiceFix::nearReadings("かさ", 2), (Strings{"がさ", "かざ"}));
  EXPECT_TRUE(VoiceFix::nearReadings("かさ", 0).empty());
  EXPECT_TRUE(VoiceFix::nearReadings("か", 10).empty());
  EXPECT_TRUE(VoiceFix::nearReadings("あいうえおかきくけこさ", 10).empty());
  // Dropping: う after the first position; inserting never duplicates a reading.
  EXPECT_EQ(VoiceFix::nearReadings("なう", 10),
            (Strings{"なお", "な", "なうう", "なうっ", "なうん", "なうー"}));
  // は alone has three neighbours, which use up the limit before な is tried.
  EXPECT_EQ(VoiceFix::nearReadings("はな", 3), (Strings{"ばな", "ぱな", "わな"}));
}

} // namespace
} // namespace tessel
