#include "TesselCore/voice/cleanup/PatternSites.h"

#include <gtest/gtest.h>

#include "TesselCore/voice/cleanup/SiteCheck.h"
#include "TesselCore/voice/cleanup/SiteTable.h"

namespace tessel {
namespace {

std::string setText(const icu::UnicodeSet& set) {
  icu::UnicodeString pattern;
  set.toPattern(pattern, false);
  return toUtf8(pattern);
}

std::string wordsText(const MatchSites& sites) {
  std::string out;
  for (const auto& word : sites.words) {
    out += (out.empty() ? "" : "|") + toUtf8(word);
  }
  return out;
}

TEST(PatternSites, ReadsStartsWordsLeadAndLookBehindOffThePattern) {
  const struct {
    const char16_t* pattern;
    const char16_t* starts;
    const char* words;
    const char16_t* lead;
    const char16_t* anchor;
    const char16_t* behind;
    bool orTextStart;
  } cases[] = {
      // Spaces and the words up to the drawn-out sound, after a mark or at the start.
      {uR"((?:^|(?<=[。、]))[ \u3000]*(?:あの|え)ー+)", u"[\\u0020\\u3000あえ]", "",
       u"[\\u0020\\u3000あえの]", u"[ー]", u"[、。]", true},
      {u"アイ(?:フォン|パッド)[0-9]", u"[ア]", "アイフォン|アイパッド", u"[アイォッドパフン]",
       u"[0-9]", u"[]", false},
      {u"(?<=Pro)[ ]*マックス", u"[\\u0020マ]", "", u"[\\u0020マッ ク]", u"[ス]", u"[o]", false},
      {u"(?<![0-9])[0-9]+時(?:に)?違う", u"[0-9]", "", u"[0-9に時違]", u"[う]", u"[]", false},
      {u"\\Qa.b\\E(?=c)", u"[a]", "a.b", u"[]", u"[]", u"[]", false},
      {u"(?:x|y)+?z", u"[xy]", "x|y", u"[xy]", u"[z]", u"[]", false},
  };
  for (const auto& c : cases) {
    const auto sites = sitesOf(c.pattern);
    const std::string pattern = toUtf8(icu::UnicodeString(c.pattern));
    ASSERT_NE(sites, nullptr) << pattern;
    const auto expectSet = [&](const icu::UnicodeSet& set, const char16_t* expected) {
      EXPECT_EQ(set, builtInSet(expected, "Test")) << pattern << ": " << setText(set);
    };
    expectSet(sites->starts, c.starts);
    EXPECT_EQ(wordsText(*sites), c.words) << pattern;
    expectSet(sites->lead, c.lead);
    expectSet(sites->anchor, c.anchor);
    expectSet(sites->behind, c.behind);
    EXPECT_EQ(sites->orTextStart, c.orTextStart) << pattern;
  }
}

TEST(PatternSites, NoSitesForAnEmptyMatchOrWhatTheReaderDoesNotKnow) {
  for (const char16_t* pattern : {u"a*", u"a|", u"(?=a)", u"(?i)abc", u"\\p{L}x", u"\\w+",
                                  u"(?<name>a)b", u"(a", u"a)", u"[a", u"\\", u"\\1a*"}) {
    EXPECT_EQ(sitesOf(pattern), nullptr) << toUtf8(icu::UnicodeString(pattern));
  }
}

// Whatever the pattern, the sites read off it drop no match: each limited search finds what a
// search of every place finds, over texts of the pattern's pieces.
TEST(PatternSites, SitesReadOffAPatternNeverMissAMatch) {
  const char16_t* const patterns[] = {
      uR"((?:^|(?<=[。！？!?\n、,]))[ \u3000]*(?:あの[ーｰ〜~]+|え[ーｰ〜~]+(?!っ?と)|うー)[、,。 \u3000]*)",
      uR"((?<![0-9])([0-9]{1,2}日)(?:かな[あー]?)[、, \u3000]*(?=\1))",
      uR"((?<=[0-9])[ \u3000]*(?:Pro|プロ)[oO]?[ \u3000]*(?:Max|マックス))",
      uR"((?:エ[ \u3000]*)?N[ \u3000]?VIDI[ \u3000]?ア)",
      uR"(あっ?[、,]?\s*(?:違う|ちがう)?|いや)",
      uR"((?:ab|a)(?:c|)d)",
      uR"(x{2,3}?y|z{2})",
      uR"([😀-😂]+の|\Q(?)\E)",
      uR"((?<=😀|。)ア(?=イ)イ?)",
      uR"(.あ|\nい)",
  };
  for (const char16_t* pattern : patterns) {
    const std::string text = toUtf8(icu::UnicodeString(pattern));
    const auto sites = sitesOf(pattern);
    ASSERT_NE(sites, nullptr) << text;
    const SiteTable table({sites}, "Test");
    const SitedRules rules{"Test", &table, {{text, builtInPattern(pattern, "Test"), sites}}};
    for (const auto& each : SiteCheck::patternTexts(rules.rules.front(), 600)) {
      const auto miss = SiteCheck::firstMiss(rules, each);
      ASSERT_FALSE(miss) << SiteCheck::describe(*miss);
    }
  }
}

} // namespace
} // namespace tessel
