#include "TesselCore/voice/cleanup/ForeignBrands.h"

#include <set>

#include <gtest/gtest.h>

#include "TesselCore/base/Graphemes.h"

namespace tessel::ForeignBrands {
namespace {

TEST(ForeignBrands, TableHas84BrandsAnd98DistinctForms) {
  EXPECT_EQ(table().size(), 84u);
  std::set<std::string> forms(formList().begin(), formList().end());
  EXPECT_EQ(formList().size(), 98u);
  EXPECT_EQ(forms.size(), 98u);
}

TEST(ForeignBrands, FormListIsLongestFirstAndStableForEqualLengths) {
  const auto& list = formList();
  for (std::size_t i = 1; i < list.size(); ++i) {
    EXPECT_GE(graphemeCount(list[i - 1]), graphemeCount(list[i])) << list[i];
  }
  EXPECT_EQ(list.front(), "アップルインテリジェンス");
  // 「アップル」 and 「クロード」 have four characters each; 「アップル」 comes first in the table.
  const auto at = [&](std::string_view form) {
    return std::find(list.begin(), list.end(), form) - list.begin();
  };
  EXPECT_LT(at("アップル"), at("クロード"));
  EXPECT_LT(at("マックブックエアー"), at("マックブックエア"));
}

TEST(ForeignBrands, FixesKatakanaBrandNames) {
  const struct {
    const char* heard;
    const char* fixed;
  } cases[] = {
      {"アップルウォッチを買った", "Apple Watchを買った"},
      {"マックブックエアー", "MacBook Air"},
      {"マックブックエア", "MacBook Air"},
      {"エアーポッズプロとエアポッズ", "AirPods ProとAirPods"},
      {"クロードコードで書いた", "Claude Codeで書いた"},
      {"ペナードフォーマック", "Pennard for Mac"},
      {"アップルパイ", "アップルパイ"},
      {"ビッグマック", "ビッグマック"},
      {"・マック", "・マック"},
      {"ズームで会議", "Zoomで会議"},
      {"ズームして撮る", "ズームして撮る"},
      {"ズームしよう。会議は明日", "ズームしよう。会議は明日"},
      {"会議は明日。ズームで", "会議は明日。ズームで"},
      {"会議はズーム！ズームで通話", "会議はZoom！Zoomで通話"},
      {"サファリで検索", "Safariで検索"},
      {"サファリパーク", "サファリパーク"},
      {"メタが発表", "Metaが発表"},
      {"メタバース", "メタバース"},
      {"メタな話", "メタな話"},
      {"メタ的", "メタ的"},
      {"エヌビディア", "NVIDIA"},
      {"エヌヴィディア", "NVIDIA"},
      {"NVIDIア", "NVIDIA"},
      {"エN VIDIア", "NVIDIA"},
      {"今日は晴れ", "今日は晴れ"},
      {"", ""},
      {"グーグル\nユーチューブ", "Google\nYouTube"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fix(c.heard), c.fixed) << c.heard;
  }
}

} // namespace
} // namespace tessel::ForeignBrands
