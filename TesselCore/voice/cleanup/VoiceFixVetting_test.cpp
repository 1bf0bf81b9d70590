#include "TesselCore/voice/cleanup/VoiceFixVetting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/Canonical.h"

namespace tessel {
namespace {

using VoiceFix::Strictness;

struct Case {
  std::string from;
  std::string to;
  std::string heard; // empty: the heard text is `from` itself
  std::optional<std::string> reason;
  Strictness strictness = Strictness::sameReading;
  std::set<std::string> allowed = {};
};

TEST(VoiceFixVetting, RejectReasons) {
  const std::string twelve = "あいうえおかきくけこさし";
  const std::vector<Case> cases{
      {"", "a", "a", "empty"},
      {"公園", "公園", "", "same"},
      {twelve, "講演", "", "sound"},
      {twelve + "す", "講演", "", "long"},
      {"公園", std::string(16, 'x'), "", "unreadable"},
      {"公園", std::string(17, 'x'), "", "long"},
      {"公園", "講演", "公園で公園を", "ambiguous"},
      {"公園", "講演", "講演会", "missing"},
      {" 公園", "講演", "公園", "missing"},
      {"明日、行く", "明日行く", "", "punct"},
      {"３時", "4時", "", "digit"},
      {"三時", "四時", "", "digit"},
      {"二人", "三人", "", "digit"},
      {"行かない", "行く", "", "negation"},
      {"不明", "明", "", "negation"},
      {"行くな", "行くの", "", "negation"},
      {"月曜", "火曜", "", "date"},
      {"公園", "講演", "公園日和", "date"},
      {"公園", "講演", "3公園", "digit"},
      {"えっと今日", "今日", "", "filler"},
      {"うーん違う", "うん違う", "", "filler"},
      {"あの人", "その人", "", "kana-tail"},
      {"食べた", "食べる", "", "kana-tail"},
      {"Slack", "Black", "", "letter"},
      {"Slack", "Black", "", std::nullopt, Strictness::sameReading, {"Black"}},
      // 公園 and 講演 both read こうえん.
      {"公園", "講演", "", std::nullopt},
      // そうだね against そうだな: the kept part is all hiragana, so no kana tail; the readings
      // differ in one of four kana.
      {"そうだね", "そうだな", "", "sound"},
      {"そうだね", "そうだな", "", std::nullopt, Strictness::near},
      // こうえん against こうえい: distance 1, length 4.
      {"こうえん", "こうえい", "", std::nullopt, Strictness::near},
      {"かさ", "かな", "", "sound", Strictness::near},
      // First and last of 6 kana differ: distance 2, but the changed stretch is 6 long.
      {"あいうえおか", "きいうえおく", "", "sound", Strictness::loose},
      {"あいうえおか", "あいきえおか", "", std::nullopt, Strictness::loose},
      // Plain from (katakana or ASCII) and a replacement holding an allowed word.
      {"アイフォン", "iPhone", "", std::nullopt, Strictness::sameReading, {"iPhone"}},
      {"あいふぉん", "iPhone", "", "unreadable", Strictness::sameReading, {"iPhone"}},
      {"アイフォン", "iPhone", "", "unreadable"},
  };
  for (const Case& c : cases) {
    const std::string heard = c.heard.empty() ? c.from : c.heard;
    EXPECT_EQ(VoiceFix::reject({c.from, c.to, {}}, heard, c.allowed, c.strictness), c.reason)
        << c.from << " → " << c.to << " in " << heard;
  }
}

// が written as か and U+3099 (and every other kana with its sound mark apart) is the same text:
// each case gives its reason for every mix of composed and decomposed from, to and heard text.
TEST(VoiceFixVetting, DecomposedTextIsJudgedAsComposed) {
  const std::vector<Case> cases{
      {"が", "が", "", "same"},
      {"が", "が", "", "same", Strictness::loose},
      {"が、", "が", "", "punct"},
      {"えっとが", "が", "", "filler"},
      {"か", "け", "が", "missing"}, // か is no whole character of が
      {"が", "蛾", "がとが", "ambiguous"},
      {"ご", "語", "ご日", "date"}, // the character after the span, found in the text as given
      {"ご", "語", "3ご", "digit"},
      {"泳ぐ", "泳げ", "", "kana-tail"},
      {"泳ぐな", "泳ぐの", "", "negation"},
      {"かがく", "科学", "", std::nullopt}, // the tokenizer reads both かがく
      {"かむ", "ガム", "", "sound"},
      {"かむ", "ガム", "", std::nullopt, Strictness::sameReading, {"ガム"}},
      {"カフェ", "café", "", std::nullopt, Strictness::sameReading, {"café"}},
  };
  for (const Case& c : cases) {
    const std::string heard = c.heard.empty() ? c.from : c.heard;
    for (const std::string& from : {c.from, nfd(c.from)}) {
      for (const std::string& to : {c.to, nfd(c.to)}) {
        for (const std::string& text : {heard, nfd(heard)}) {
          EXPECT_EQ(VoiceFix::reject({from, to, {}}, text, c.allowed, c.strictness), c.reason)
              << from << " → " << to << " in " << text << " (" << from.size() << ", " << to.size()
              << ", " << text.size() << " bytes)";
        }
      }
    }
  }
}

TEST(VoiceFixVetting, Measures) {
  EXPECT_EQ(VoiceFix::numeralRuns("三時に二人で行く"), "三二");
  EXPECT_EQ(VoiceFix::numeralRuns("一つ"), "");
  EXPECT_EQ(VoiceFix::numeralRuns("十二"), "十二");
  EXPECT_EQ(VoiceFix::numeralRuns("第十二話"), "十二");
  EXPECT_EQ(VoiceFix::negationCount("ありません"), 2U);
  EXPECT_EQ(VoiceFix::negationCount("行かなくない"), 2U);
  EXPECT_EQ(VoiceFix::stripPunctuation("「明日、 行く！」"), "明日行く");
  EXPECT_EQ(VoiceFix::latinLetters("Ｓlack 3a"), "Ｓlacka");
  EXPECT_FALSE(VoiceFix::hasASCIILetter("Ｓ"));
  EXPECT_TRUE(VoiceFix::isFillerDrop("えーっと明日", "明日"));
  EXPECT_FALSE(VoiceFix::isFillerDrop("えーっと", ""));
  EXPECT_FALSE(VoiceFix::isKanaTail("公園", "講演"));
  // Found in the text as given, as byte ranges of whole characters.
  const std::string decomposed = "か\u3099かか\u3099";
  EXPECT_EQ(VoiceFix::occurrences(decomposed, "が"),
            (std::vector<VoiceFix::Span>{{0, 6}, {9, 15}}));
  EXPECT_EQ(VoiceFix::occurrences(decomposed, "か"), (std::vector<VoiceFix::Span>{{6, 9}}));
  EXPECT_TRUE(VoiceFix::occurrences(decomposed, "").empty());
  EXPECT_EQ(VoiceFix::stripPunctuation("か\u3099、"), "か\u3099");
  EXPECT_EQ(VoiceFix::negationCount("行かな\u3099い"), 0U);
  EXPECT_FALSE(VoiceFix::hasASCIILetter("e\u0301"));
  EXPECT_EQ(fromRaw<Strictness>(1), Strictness::near);
  EXPECT_EQ(fromRaw<Strictness>(3), std::nullopt);
  EXPECT_NE(VoiceFix::kanjiNumeralCounterPattern(), nullptr);
}

} // namespace
} // namespace tessel
