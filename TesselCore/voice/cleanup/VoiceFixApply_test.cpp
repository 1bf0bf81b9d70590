#include "TesselCore/voice/cleanup/VoiceFixApply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

using VoiceFix::Applied;
using VoiceFix::Dropped;
using VoiceFix::Edit;
using VoiceFix::Strictness;

// 公園 and 講演 both read こうえん; 振る and 降る both ふる.
TEST(VoiceFixApply, ManyOverlapAndTrimming) {
  const std::string heard = "公園で雨が振るので機械を見た";
  const std::vector<Edit> edits{
      {" 公園\n", "講演", "near"}, {"三時", "四時", {}}, {"振る", "降る", {}},
      {"公園で", "講演で", {}},    {"機械", "機会", {}}, {"ので", "のに", {}},
  };
  const Applied applied = VoiceFix::apply(heard, edits, {}, Strictness::sameReading);
  EXPECT_EQ(applied.text, "講演で雨が降るので機械を見た");
  EXPECT_EQ(applied.used, (std::vector<Edit>{{"公園", "講演", {}}, {"振る", "降る", {}}}));
  EXPECT_EQ(applied.dropped, (std::vector<Dropped>{{{"三時", "四時", {}}, "missing"},
                                                   {{"公園で", "講演で", {}}, "overlap"},
                                                   {{"機械", "機会", {}}, "many"},
                                                   {{"ので", "のに", {}}, "many"}}));
  EXPECT_EQ(VoiceFix::apply(heard, {}, {}, Strictness::near), (Applied{heard, {}, {}}));
}

TEST(VoiceFixApply, PolicyKeepsKindAndCountsNearEdits) {
  // 創始 (そうし) and 送信 (そうしん), 曲 (きょく) and 局 (きょく) read alike.
  const std::string heard = "創始と創始ボタン";
  const std::vector<Edit> edits{{"創始と", "送信と", "near"}, {"創始ボタン", "送信ボタン", "near"}};
  const Applied applied =
      VoiceFix::apply(heard, edits, {}, VoiceFix::Policy{VoiceFix::NearRule{}}, {});
  EXPECT_EQ(applied.text, "送信と創始ボタン");
  EXPECT_EQ(applied.used, (std::vector<Edit>{{"創始と", "送信と", "near"}}));
  EXPECT_EQ(applied.dropped,
            (std::vector<Dropped>{{{"創始ボタン", "送信ボタン", "near"}, "near-many"}}));

  const Applied sameOnly =
      VoiceFix::apply(heard, edits, {}, VoiceFix::Policy{VoiceFix::SameOnly{}}, {});
  EXPECT_EQ(sameOnly.text, heard);
  EXPECT_EQ(sameOnly.dropped.size(), 2U);
  EXPECT_EQ(sameOnly.dropped[0].why, "sound");

  // Dropped edits do not count as near: 始と, read はじめと by MeCab, is far from しんと, so the
  // later 創始ボタン can still be let through as the one near edit.
  const std::vector<Edit> mixed{
      {"創始と", "創始と。", {}}, {"始と", "しんと", {}}, {"創始ボタン", "送信ボタン", {}}};
  const Applied second =
      VoiceFix::apply(heard, mixed, {}, VoiceFix::Policy{VoiceFix::NearRule{}}, {});
  EXPECT_EQ(second.text, "創始と送信ボタン");
  EXPECT_EQ(second.dropped, (std::vector<Dropped>{{{"創始と", "創始と。", {}}, "punct"},
                                                  {{"始と", "しんと", {}}, "near-far"}}));
}

TEST(VoiceFixApply, Picks) {
  const std::vector<VoiceFix::Slot> slots{{"公園", {"講演"}}, {"振る", {"触る", "降る"}}};
  const Applied picked = VoiceFix::applyPicks("公園で雨が振る", slots, {0, 2});
  EXPECT_EQ(picked.text, "公園で雨が降る");
  EXPECT_EQ(picked.used, (std::vector<Edit>{{"振る", "降る", {}}}));
  EXPECT_EQ(VoiceFix::applyPicks("公園", {{"公園", {"講演", "好演"}}}, {5}).used.size(), 0U);
  EXPECT_EQ(VoiceFix::applyPicks("公園", {{"公園", {"講演"}}}, {}).text, "公園");
}

TEST(VoiceFixApply, MergeAndCombine) {
  const std::vector<Edit> used{{"公園", "講演", {}}};
  EXPECT_EQ(VoiceFix::merge("えー、公園は10時から。", used, "えー公園は10時から"),
            "えー、講演は10時から。");
  // The tidy pass rewrote 公園, or the text before it differs.
  EXPECT_EQ(VoiceFix::merge("広場は10時から。", used, "公園は10時から"), "広場は10時から。");
  EXPECT_EQ(VoiceFix::merge("明日の公園は。", used, "今日の公園は"), "明日の公園は。");
  EXPECT_EQ(VoiceFix::merge("明日の公園は。", used, std::nullopt), "明日の講演は。");
  EXPECT_EQ(VoiceFix::merge("公園と公園", used, std::nullopt), "公園と公園");

  EXPECT_EQ(VoiceFix::combine("公園は雨", std::nullopt, {}, false), std::nullopt);
  EXPECT_EQ(VoiceFix::combine("公園は雨", std::nullopt, used, false), "講演は雨");
  EXPECT_EQ(VoiceFix::combine("公園は 雨", std::string("公園は 雨。"), {}, false), "公園は雨。");
}

// Edits are found, counted and compared by canonical equivalence, and placed in the text as it
// was written: が written as か and U+3099 stays so outside the edited span.
TEST(VoiceFixApply, DecomposedTextPlacesAndMergesAsComposed) {
  const struct {
    std::string heard;
    Edit edit;
    std::string text;
  } applied[] = {
      {"か\u3099っこうの公園", {"がっこう", "学校", {}}, "学校の公園"},
      {"がっこうの公園", {"か\u3099っこう", "学校", {}}, "学校の公園"},
      {"こ\u3099ごの公園", {"公園", "講演", {}}, "こ\u3099ごの講演"},
      {"か\u3099く", {"かく", "書く", {}}, "か\u3099く"}, // かく is not in がく
  };
  for (const auto& c : applied) {
    EXPECT_EQ(VoiceFix::apply(c.heard, {c.edit}, {}, Strictness::sameReading).text, c.text)
        << c.heard;
  }

  const Edit edit{"あかさ", "あがさ", {}};
  const struct {
    std::string tidied;
    std::string heard;
    std::string merged;
  } merged[] = {
      {"か\u3099、あかさ", "があかさ", "か\u3099、あがさ"},
      {"が、あかさ", "か\u3099あかさ", "が、あがさ"},
      // The tidied text already holds the replacement, which the heard text does not.
      {"あかさ、あか\u3099さ", "あかさ", "あかさ、あか\u3099さ"},
      // The text before the edit differs: が against か.
      {"か、あかさ", "か\u3099あかさ", "か、あかさ"},
  };
  for (const auto& c : merged) {
    EXPECT_EQ(VoiceFix::merge(c.tidied, {edit}, c.heard), c.merged) << c.tidied;
  }
}

TEST(VoiceFixApply, TightenSpaces) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"今日は 雨", "今日は雨"},    {"新しいiPhone 15", "新しいiPhone 15"},
      {"3 4個", "3 4個"},           {"東京 大阪", "東京 大阪"},
      {"はい 3", "はい3"},          {"  東京  大阪  ", "東京 大阪"},
      {"今日は　雨", "今日は　雨"}, {"hello  world ", "hello  world "},
      {"三  四", "三 四"},
  };
  for (const auto& [text, tightened] : cases) {
    EXPECT_EQ(VoiceFix::tightenSpaces(text, false), tightened) << text;
  }
  EXPECT_EQ(VoiceFix::tightenSpaces("今日は 雨 ", true), "今日は 雨 ");
}

} // namespace
} // namespace tessel
