/*
 * Checks the brand table, the rewriting of whole sentences, and the search against a plain
 * reference. The sentences in `fixes` serve twice: as expected results of `fix` and, joined by the
 * bare forms, as texts for the check of the match sites. The last test builds one alternation of
 * the forms, replaces its matches by hand and asks `fix` for the same text, so a form that the
 * split search loses shows up as a difference.
 */
#include "TesselCore/voice/cleanup/ForeignBrands.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/voice/cleanup/SiteCheck_test.h"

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
  // Nine characters against eight: the form with the closing ー comes first by its length, whatever
  // the table order.
  EXPECT_LT(at("マックブックエアー"), at("マックブックエア"));
}

// A row with the same text twice must stay as it is. 「アップルパイ」 stays because katakana goes on after
// the brand, 「・マック」 because of the dot before it. 「ズーム」 needs a meeting word in its own sentence:
// 「会議は明日。ズームで」 has it beyond the 「。」 and stays, while both halves of 「会議はズーム！ズームで通話」 have one.
const struct {
  const char* heard;
  const char* fixed;
} fixes[] = {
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

TEST(ForeignBrands, FixesKatakanaBrandNames) {
  for (const auto& c : fixes) {
    EXPECT_EQ(fix(c.heard), c.fixed) << c.heard;
  }
}

TEST(ForeignBrands, SitesOfEveryRuleMissNothing) {
  std::vector<std::string> examples;
  for (const auto& c : fixes) {
    examples.emplace_back(c.heard);
  }
  examples.insert(examples.end(), formList().begin(), formList().end());
  expectSitesMissNothing(sitedRules(), examples);
}

// The brand step runs, at each place, only the forms that begin with the character there. For
// every form, between other characters or beside another form of its first character (where
// the forms that are prefixes of others are), it must give what the whole alternation of the
// 98 forms gives.
TEST(ForeignBrands, BrandsSplitByFirstCharacterMatchAsTheWholeAlternation) {
  std::vector<icu::UnicodeString> forms;
  for (const auto& form : formList()) {
    forms.push_back(toUnicode(form));
  }
  // A form counts when no katakana, ー or ・ stands before it and no katakana or ー after it; a ・
  // after it is allowed.
  const icu::UnicodeString source = alternationSource(u"(?<![ァ-ヴー・])", forms, u"(?![ァ-ヴー])");
  const auto whole = compilePattern(std::u16string_view(source.getBuffer(),
                                                        static_cast<std::size_t>(source.length())))
                         .pattern;
  ASSERT_NE(whole, nullptr);
  std::map<icu::UnicodeString, std::string> names;
  for (const auto& brand : table()) {
    for (const auto form : brand.forms) {
      names.emplace(toUnicode(form), std::string(brand.name));
    }
  }
  const auto expected = [&](const icu::UnicodeString& text) {
    std::string out;
    std::int32_t copied = 0;
    for (const auto& match : findAll(*whole, text)) {
      out += toUtf8(icu::UnicodeString(text, copied, match.start() - copied));
      out += names.at(match.group(text, 0));
      copied = match.end();
    }
    return out + toUtf8(icu::UnicodeString(text, copied));
  };
  std::vector<icu::UnicodeString> texts;
  for (const auto& first : forms) {
    // ー and ン are in both character classes of the pattern, ・ in the look-behind alone and の in
    // neither, so blocked and free neighbours occur on both sides. 「マックブックエア」 with ー after it
    // becomes another form and still matches.
    for (const char16_t* around : {u"ー", u"・", u"ン", u"の"}) {
      texts.push_back(icu::UnicodeString(around).append(first));
      texts.push_back(icu::UnicodeString(first).append(around));
    }
    for (const auto& second : forms) {
      // Joined directly, the first form has katakana after it; with の between them, both stand as
      // whole words.
      if (second.charAt(0) == first.charAt(0)) {
        texts.push_back(icu::UnicodeString(first).append(second));
        texts.push_back(icu::UnicodeString(first).append(u'の').append(second));
      }
    }
  }
  for (const auto& text : texts) {
    // The Meta, context and NVIDIA rules, which run first, find nothing in these texts.
    ASSERT_EQ(text.indexOf(u"メタ"), -1);
    EXPECT_EQ(fix(toUtf8(text)), expected(text)) << toUtf8(text);
  }
}

} // namespace
} // namespace tessel::ForeignBrands
