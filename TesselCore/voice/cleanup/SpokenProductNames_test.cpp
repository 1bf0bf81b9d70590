#include "TesselCore/voice/cleanup/SpokenProductNames.h"

#include <gtest/gtest.h>

#include "TesselCore/voice/cleanup/SiteCheck_test.h"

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

// Texts that reach the sites of the rules: spaces of both widths, number words beside device
// names and suffixes, and look-behinds that read the character before (a digit, an emoji, "Pro").
const char* const examples[] = {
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
    "😀Pro 5😀プロ 5 😀ミニ",
    "iPhone15😀 Plus",
    "Pro マックス Pro😀マックス",
    "",
};

TEST(SpokenProductNames, SitesOfEveryRuleMissNothing) {
  expectSitesMissNothing(sitedRules(), {std::begin(examples), std::end(examples)});
}

// The chain with its site table, as every rule in order searching everywhere.
TEST(SpokenProductNames, FixIsEveryRuleInOrderSearchingEverywhere) {
  for (const char* each : examples) {
    icu::UnicodeString chained = toUnicode(each);
    for (const auto& rule : rules()) {
      replaceAll(*rule.pattern, chained, rule.replacement);
    }
    EXPECT_EQ(fix(each), toUtf8(chained)) << each;
  }
}

} // namespace
} // namespace tessel::SpokenProductNames
