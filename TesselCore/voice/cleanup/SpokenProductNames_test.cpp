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

} // namespace
} // namespace tessel::SpokenProductNames
