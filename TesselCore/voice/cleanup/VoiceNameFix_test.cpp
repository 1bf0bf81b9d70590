#include "TesselCore/voice/cleanup/VoiceNameFix.h"

#include <gtest/gtest.h>

#include "TesselCore/tokenizer/JapaneseTokenizer.h"

namespace tessel::VoiceNameFix {
namespace {

using NameHints::Hint;

class VoiceNameFixTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!JapaneseTokenizer::available()) {
      GTEST_SKIP() << "MeCab with a UTF-8 dictionary is not installed";
    }
  }
};

// Token boundaries are MeCab 0.996 with IPADIC 2.7.0; each case names the ones it relies on.
TEST_F(VoiceNameFixTest, BuiltInNames) {
  const struct {
    const char* heard;
    Result fixed;
  } cases[] = {
      // すら/っ/く/で/送っ/て: the unknown hiragana name splits, and a window joins it again.
      {"すらっくで送って", {"Slackで送って", 1}},
      // スラック/で: katakana reads as the same hiragana.
      {"スラックで", {"Slackで", 1}},
      // テストフライド is one token, one character away from てすとふらいと: the near pass.
      {"テストフライド", {"TestFlight", 1}},
      // て/す/と/ふら/い/ど: hiragana is never near-matched.
      {"てすとふらいど", {"てすとふらいど", 0}},
      // ぐ/ー/ぐれ: 4 characters, too short for a near match.
      {"ぐーぐれ", {"ぐーぐれ", 0}},
      // くろ/ー/どこ/ー/ど is a window of five tokens; ぎっとはぶ one token.
      {"くろーどこーどとぎっとはぶ", {"Claude CodeとGitHub", 2}},
      // ぺ/なー/ど/を/開く.
      {"ぺなーどを開く", {"Pennardを開く", 1}},
      // すら/っ/く, a space, すら/っ/く: two windows, never one across the space.
      {"すらっく すらっく", {"Slack Slack", 2}},
      // すら, a space, っ/く: the space breaks the only window that reads すらっく.
      {"すら っく", {"すら っく", 0}},
      {"すら、っく", {"すら、っく", 0}},
      {"Slackとすらっく", {"SlackとSlack", 1}},
      {"", {"", 0}},
      {"明日は晴れ", {"明日は晴れ", 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VoiceNameFix::apply(c.heard, builtIn()), c.fixed) << c.heard;
  }
}

TEST_F(VoiceNameFixTest, HintTable) {
  const std::vector<Hint> hints{
      {"あい", "AI"}, {"すらっく", "Slack"}, {"すらっく", "Other"}, {"のーと", ""}};
  const auto readings = table(hints);
  EXPECT_EQ(readings, (std::map<std::string, std::string>{{"すらっく", "Slack"}}));
  EXPECT_EQ(table(builtIn()).size(), 13u);
  EXPECT_EQ(VoiceNameFix::apply("すらっく", {}), (Result{"すらっく", 0}));
}

TEST_F(VoiceNameFixTest, NearPassRefusesTwoWordsAtDistanceOne) {
  // アイウエキ is one token, one character away from both readings.
  const std::vector<Hint> ambiguous{{"あいうえお", "A"}, {"あいうえか", "B"}};
  EXPECT_EQ(VoiceNameFix::apply("アイウエキ", ambiguous), (Result{"アイウエキ", 0}));
  const std::vector<Hint> agreeing{{"あいうえお", "A"}, {"あいうえか", "A"}};
  EXPECT_EQ(VoiceNameFix::apply("アイウエキ", agreeing), (Result{"A", 1}));
}

TEST_F(VoiceNameFixTest, StretchAlreadyWrittenAsItsWordLeavesItsTokensFree) {
  // すら/っ/く already reads as its own word: no change, and the shorter window すら/っ is
  // still looked up.
  const std::vector<Hint> hints{{"すらっく", "すらっく"}, {"すらっ", "X"}};
  EXPECT_EQ(VoiceNameFix::apply("すらっく", hints), (Result{"Xく", 1}));
}

} // namespace
} // namespace tessel::VoiceNameFix
