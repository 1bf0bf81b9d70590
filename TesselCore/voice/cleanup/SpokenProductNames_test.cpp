#include "TesselCore/voice/cleanup/SpokenProductNames.h"

#include <gtest/gtest.h>

namespace tessel::SpokenProductNames {
namespace {

TEST(SpokenProductNames, HasThirtyOneRules) {
  EXPECT_EQ(rules().size(), 31u);
}

TEST(SpokenProductNames, RewritesSpokenModelNames) {
  const struct {
    const char* heard;
    const char* written;
  } cases[] = {
      {"アイフォーンサーティーンプロマックス", "iPhone 13 Pro Max"},
      {"アイフォン15プロ", "iPhone 15 Pro"},
      {"iPhone15", "iPhone 15"},
      {"アイフォーンテン", "iPhone 10"},
      {"アイフォーンテンキー", "iPhoneテンキー"},
      {"ギャラクシーS24ウルトラ", "ギャラクシーS24 Ultra"},
      {"ピクセル8", "ピクセル 8"},
      {"プロ野球", "プロ野球"},
      {"プロ", "プロ"},
      {"アイパッドエアー", "iPadエアー"},
      {"アイパッドイレブンプロ", "iPad 11 Pro"},
      {"フォーティーンプロ", "14 Pro"},
      {"iPhone 15 Pro マックス", "iPhone 15 Pro Max"},
      {"iPhone15プラス", "iPhone 15 Plus"},
      {"iPhone13 mini", "iPhone 13 mini"},
      // Full-width digits are left alone by the digit rules.
      {"iPhone１５プロ", "iPhone１５プロ"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fix(c.heard), c.written) << c.heard;
  }
}

// The sites written beside each rule must admit every match: each rule replaces exactly what
// a search of every place replaces.
TEST(SpokenProductNames, EachRuleReplacesWhatASearchEverywhereReplaces) {
  const char* const texts[] = {
      "アイフォーンサーティーンプロマックス",
      "アイフォン 15　プロ",
      "iPhone15 Pro Max",
      "iPhone 15 Proマックス",
      "ピクセル8 ミニ",
      "ギャラクシー トゥエンティー ウルトラ",
      "Galaxy エティープラス",
      "アイパッドテンエアー",
      "テンキー",
      "フィフティーンmini",
      "15 Proo Max",
      "3Ultra",
      "ミニ5 プロ",
      "イレブン　Pro",
      "トゥウェルブ Air",
      "アイフォーンテン。アイフォン13プロ",
      // Look-behinds that the sites read from the character before: a digit, an emoji, "Pro".
      "😀Pro 5😀プロ 5 😀ミニ",
      "iPhone15😀 Plus",
      "Pro マックス Pro😀マックス",
      "",
  };
  for (const char* each : texts) {
    icu::UnicodeString chained = toUnicode(each);
    for (const auto& rule : rules()) {
      ASSERT_NE(rule.sites, nullptr);
      icu::UnicodeString limited = toUnicode(each);
      replaceAll(rule, limited);
      icu::UnicodeString everywhere = toUnicode(each);
      replaceAll(*rule.pattern, everywhere, rule.replacement);
      EXPECT_EQ(toUtf8(limited), toUtf8(everywhere)) << each;
      replaceAll(*rule.pattern, chained, rule.replacement);
    }
    // The whole chain, with its site table and its skipped number words, as every rule in
    // order searching everywhere.
    EXPECT_EQ(fix(each), toUtf8(chained)) << each;
  }
}

} // namespace
} // namespace tessel::SpokenProductNames
