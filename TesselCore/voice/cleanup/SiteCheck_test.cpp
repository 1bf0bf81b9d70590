#include "TesselCore/voice/cleanup/SiteCheck_test.h"

#include <gtest/gtest.h>

#include "TesselCore/voice/cleanup/PatternSites.h"
#include "TesselCore/voice/cleanup/SiteTable.h"

namespace tessel {

namespace {

// Texts that reach the edges of the sites: the text's start and end, surrogate pairs beside a
// match, look-behinds on punctuation, spaces of both widths, full-width digits, and the words of
// one rule set inside those of another.
const char* const variedTexts[] = {
    "",
    "😀",
    " ",
    "\n",
    "えーと、😀あのー、明日は。えっと、あの、その、3時",
    "あ、えっと 3時に、あ、違う、4時に集合。　あのー",
    "１２日かな、１２日。12、え、13日",
    "二十 25日と十😀5、三十５",
    "うんとね😀うんと。うんとさー",
    "火曜日、違う、水曜日。3000円、いや3500円",
    "3個、違う、5個\n20 2026年 20　30",
    "厚木で寝た。厚木をして😀厚木",
    "アイフォーン15プロ😀マックス、ピクセル 8 ミニ",
    "Pro マックス 15 Pro😀マックス",
    "ギャラクシー トゥエンティー ウルトラ。iPhone１５プロ",
    "メタが😀メタバース・メタ、エN VIDIア",
    "アップルウォッチ😀マックブックエアー・マック",
    "ズームで会議！サファリで検索\nグーグル",
    "。あのー、、えー、ええと、あ、えっと",
};

} // namespace

void expectSitesMissNothing(const SitedRules& rules, const std::vector<std::string>& examples) {
  ASSERT_NE(rules.table, nullptr);
  ASSERT_FALSE(rules.rules.empty());
  constexpr std::size_t textsPerRule = 600;
  for (const auto& rule : rules.rules) {
    ASSERT_NE(rule.sites, nullptr) << rule.name;
    for (const auto& text : SiteCheck::patternTexts(rule, textsPerRule)) {
      const auto miss = SiteCheck::firstMiss(rules, rule, text);
      ASSERT_FALSE(miss) << rules.ruleSet << ": " << SiteCheck::describe(*miss);
    }
  }
  std::vector<std::string> texts(std::begin(variedTexts), std::end(variedTexts));
  texts.insert(texts.end(), examples.begin(), examples.end());
  for (const auto& text : texts) {
    const auto miss = SiteCheck::firstMiss(rules, text);
    EXPECT_FALSE(miss) << rules.ruleSet << ": " << SiteCheck::describe(*miss);
  }
}

namespace {

// A sentence-start filler rule given 「うー」 as a new alternative, with the sites it had before:
// its matches at 「う」 are dropped, and the check must say so.
TEST(SiteCheck, FindsTheMatchesThatWrongSitesDrop) {
  const auto pattern = builtInPattern(
      uR"((?:^|(?<=[。！？!?\n、,]))[ \u3000]*(?:あの[ーｰ〜~]+|え[ーｰ〜~]+(?!っ?と)|うー)[、,。 \u3000]*)",
      "Test");
  MatchSites before{.starts = builtInSet(u"[\\u0020\\u3000あえ]", "Test"),
                    .lead = builtInSet(u"[\\u0020\\u3000]", "Test"),
                    .anchor = builtInSet(u"[あえ]", "Test"),
                    .behind = builtInSet(u"[。！？!?\\n、,]", "Test"),
                    .orTextStart = true,
                    .needs = {builtInSet(u"[あえ]", "Test")}};
  const auto sites = matchSites(before);
  const SiteTable table({sites}, "Test");
  const SitedRules rules{"Test", &table, {{"atStart", pattern, sites, nullptr, {}}}};

  EXPECT_FALSE(SiteCheck::firstMiss(rules, "あのー、明日"));
  const auto miss = SiteCheck::firstMiss(rules, "うー、明日");
  ASSERT_TRUE(miss);
  EXPECT_EQ(miss->rule, "atStart");
  EXPECT_EQ(miss->everywhere, "「うー、」@0");
  EXPECT_EQ(miss->limited, "by the sets nothing");

  // The texts made of the pattern's pieces find it without being told.
  const auto texts = SiteCheck::patternTexts(rules.rules.front(), 600);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
    return SiteCheck::firstMiss(rules, rules.rules.front(), text).has_value();
  }));

  // With 「う」 among the starts, anchors and needs, nothing is dropped.
  before.starts.add(u'う');
  before.anchor.add(u'う');
  before.needs.front().add(u'う');
  const auto fixedSites = matchSites(before);
  const SiteTable fixedTable({fixedSites}, "Test");
  const SitedRules fixed{"Test", &fixedTable, {{"atStart", pattern, fixedSites, nullptr, {}}}};
  for (const auto& text : SiteCheck::patternTexts(fixed.rules.front(), 600)) {
    EXPECT_FALSE(SiteCheck::firstMiss(fixed, text)) << text;
  }
}

// A reader of sets that takes "$" in brackets for U+FFFF, as an icu::UnicodeSet pattern does,
// gives "[a$]b" the sites of "[a\uFFFF]b": its matches at "$" are dropped. The texts of the
// pattern's pieces take the characters of the set from ICU's matcher, not from that reader, and
// so reach the dropped matches.
TEST(SiteCheck, TextsOfThePiecesCatchASetReadWrong) {
  const auto pattern = builtInPattern(u"[a$]b", "Test");
  const auto readWrong = sitesOf(u"[a\uFFFF]b", 0);
  ASSERT_NE(readWrong, nullptr);
  const SiteTable wrongTable({readWrong}, "Test");
  const SitedRules wrong{"Test", &wrongTable, {{"dollar", pattern, readWrong, nullptr, {}}}};
  const auto texts = SiteCheck::patternTexts(wrong.rules.front(), 600);
  const auto missed = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) {
    return SiteCheck::firstMiss(wrong, text).has_value();
  });
  ASSERT_NE(missed, texts.end());
  EXPECT_NE(missed->find("$b"), std::string::npos) << *missed;

  const auto readRight = sitesOf(*pattern);
  ASSERT_NE(readRight, nullptr);
  const SiteTable rightTable({readRight}, "Test");
  const SitedRules right{"Test", &rightTable, {{"dollar", pattern, readRight, nullptr, {}}}};
  for (const auto& text : SiteCheck::patternTexts(right.rules.front(), 600)) {
    EXPECT_FALSE(SiteCheck::firstMiss(right, text)) << text;
  }
}

// Readings once wrong: a quantifier after \Q…\E taken for the whole quoted run (the look-behind
// then allows "x" or "b" before "y", not "a"), and \10 after ten groups taken for \1 and "0" (a
// match then needs a "0"). The texts of the pattern's pieces reach the matches that such sites
// drop: a quoted run without its last character, and the groups' texts run together with the
// text that the back reference repeats.
TEST(SiteCheck, TextsOfThePiecesCatchQuantifiedQuotesAndBackReferencesReadWrong) {
  const struct {
    const char16_t* pattern;
    const char16_t* readWrong; // a pattern with the sites of the wrong reading
    const char* missedText;    // what a text that finds the miss holds
  } cases[] = {
      {uR"((?<=x\Qab\E?)y)", uR"((?<=x(?:ab)?)y)", "xay"},
      {uR"((?<=[a-c]\Qxy\E{0,1})z)", uR"((?<=[a-c](?:xy)?)z)", "xz"},
      {uR"((a)(a)(a)(a)(a)(a)(a)(a)(a)(b)\10)", uR"((a)(a)(a)(a)(a)(a)(a)(a)(a)(b)\1(?:0))",
       "aaaaaaaaabb"},
  };
  for (const auto& c : cases) {
    const std::string name = toUtf8(icu::UnicodeString(c.pattern));
    const auto pattern = builtInPattern(c.pattern, "Test");
    const auto wrongSites = sitesOf(c.readWrong, 0);
    ASSERT_NE(wrongSites, nullptr) << name;
    const SiteTable wrongTable({wrongSites}, "Test");
    const SitedRules wrong{"Test", &wrongTable, {{name, pattern, wrongSites, nullptr, {}}}};
    const auto texts = SiteCheck::patternTexts(wrong.rules.front(), 600);
    const auto missed = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) {
      return SiteCheck::firstMiss(wrong, text).has_value();
    });
    ASSERT_NE(missed, texts.end()) << name;
    EXPECT_NE(missed->find(c.missedText), std::string::npos) << name << ": " << *missed;

    const auto rightSites = sitesOf(*pattern);
    ASSERT_NE(rightSites, nullptr) << name;
    const SiteTable rightTable({rightSites}, "Test");
    const SitedRules right{"Test", &rightTable, {{name, pattern, rightSites, nullptr, {}}}};
    for (const auto& text : texts) {
      EXPECT_FALSE(SiteCheck::firstMiss(right, text)) << name << ": " << text;
    }
  }
}

TEST(SiteCheck, PatternTextsAreMadeOfThePatternsPieces) {
  const SitedRule rule{"unto",
                       builtInPattern(uR"(うんと(?:[ねさ]|(?=[、,。]|$))\u3000?)", "Test"),
                       nullptr,
                       nullptr,
                       {}};
  const auto texts = SiteCheck::patternTexts(rule, 400);
  ASSERT_EQ(texts.size(), 400u);
  EXPECT_EQ(texts, SiteCheck::patternTexts(rule, 400));
  const auto holds = [&](const std::string& piece) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
      return text.find(piece) != std::string::npos;
    });
  };
  for (const char* piece : {"うんと", "ね", "さ", "、", "。", "\u3000", "😀"}) {
    EXPECT_TRUE(holds(piece)) << piece;
  }
  EXPECT_FALSE(holds("?:"));
}

} // namespace

} // namespace tessel
