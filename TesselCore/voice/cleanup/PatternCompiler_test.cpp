#include "TesselCore/voice/cleanup/PatternCompiler.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "TesselCore/voice/cleanup/PatternSites.h"
#include "TesselCore/voice/cleanup/SiteTable.h"

namespace tessel {
namespace {

TEST(PatternCompiler, CompilesIcuSyntaxOrReportsTheError) {
  const auto good = compilePattern(uR"((?<=[万億兆])[ \u3000]+(?=\d))");
  ASSERT_NE(good.pattern, nullptr);
  EXPECT_TRUE(good.error.empty());

  const auto bad = compilePattern(u"(unclosed");
  EXPECT_EQ(bad.pattern, nullptr);
  EXPECT_NE(bad.error.find("U_REGEX"), std::string::npos) << bad.error;
}

TEST(PatternCompilerDeathTest, BuiltInPatternThatFailsStopsNamingRuleSetAndLine) {
  EXPECT_DEATH(builtInPattern(u"[unclosed", "TestRules"),
               "TestRules.*PatternCompiler_test.cpp:[0-9]+.*U_REGEX.*\\[unclosed");
}

TEST(PatternCompiler, ReplaceAllUsesTemplatesAndLeftToRightMatches) {
  const auto pattern = compilePattern(u"(a+)b").pattern;
  icu::UnicodeString text(u"aab ab b");
  replaceAll(*pattern, text, u"<$1>");
  EXPECT_EQ(toUtf8(text), "<aa> <a> b");
}

TEST(PatternCompiler, FindAllGivesGroupsWithUnmatchedOnesAtMinusOne) {
  const auto pattern = compilePattern(u"(x)?y").pattern;
  const icu::UnicodeString text(u"y😀xy");
  const auto matches = findAll(*pattern, text);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].groups[1].start, -1);
  EXPECT_EQ(matches[0].group(text, 1), icu::UnicodeString());
  // UTF-16 offsets: the emoji takes two units.
  EXPECT_EQ(matches[1].start(), 3);
  EXPECT_EQ(matches[1].group(text, 1), icu::UnicodeString(u"x"));
  EXPECT_EQ(matches[1].group(text, 7), icu::UnicodeString());
}

TEST(PatternCompiler, SearchesLimitedBySitesFindWhatAFullSearchFinds) {
  // Digits, then a time or day mark, then a correction word; the sites say so.
  const auto pattern = compilePattern(uR"((?<![0-9])([0-9]+)[時日]?[ 、]*(?:違う|いや))").pattern;
  const auto sites = matchSites({.starts = builtInSet(u"[0-9]", "Test"),
                                 .lead = builtInSet(u"[0-9時日\\u0020、]", "Test"),
                                 .anchor = builtInSet(u"[違い]", "Test"),
                                 .needs = {builtInSet(u"[違い]", "Test")}});
  const char16_t* const texts[] = {
      u"3時、違う4時", u"12 いや13日",   u"123違う",
      u"3時に違う",    u"違う3",         u"",
      u"3日😀いや",     u"1 2 3、、いや", u"5時 5時 違う 6時いや",
  };
  const icu::UnicodeString templates[] = {u"", u"<$1>", u"$1$1 x", u"\\$1", u"$12"};
  for (const char16_t* each : texts) {
    for (const auto& replacement : templates) {
      icu::UnicodeString everywhere(each);
      replaceAll(*pattern, everywhere, replacement);
      icu::UnicodeString limited(each);
      replaceAll(*pattern, limited, replacement, *sites);
      EXPECT_EQ(toUtf8(limited), toUtf8(everywhere)) << toUtf8(icu::UnicodeString(each));
    }
    EXPECT_EQ(findAll(*pattern, icu::UnicodeString(each), *sites).size(),
              findAll(*pattern, icu::UnicodeString(each)).size());
  }
  // Words: a match begins with one of them.
  const auto brand =
      compilePattern(u"(?<![ァ-ヴ])(?:アップルウォッチ|アップル|マック)(?![ァ-ヴ])").pattern;
  const auto brandSites = matchSites({.words = {u"アップルウォッチ", u"アップル", u"マック"}});
  for (const char16_t* each :
       {u"アップルとマック", u"アップルパイ", u"ビッグマック、アップルウォッチ"}) {
    icu::UnicodeString everywhere(each);
    replaceAll(*brand, everywhere, u"X");
    icu::UnicodeString limited(each);
    replaceAll(*brand, limited, u"X", *brandSites);
    EXPECT_EQ(toUtf8(limited), toUtf8(everywhere)) << toUtf8(icu::UnicodeString(each));
  }
}

std::vector<std::pair<std::int32_t, std::int32_t>> spans(const std::vector<PatternMatch>& matches) {
  std::vector<std::pair<std::int32_t, std::int32_t>> found;
  for (const auto& match : matches) {
    found.emplace_back(match.start(), match.end());
  }
  return found;
}

std::string spansText(const std::vector<PatternMatch>& matches) {
  std::string out;
  for (const auto& [start, end] : spans(matches)) {
    out += "[" + std::to_string(start) + "," + std::to_string(end) + ")";
  }
  return out;
}

// The search limited to sites gives the matches of ICU's own search of every place, also where
// that search never tries a place the sites allow (too near the end for the shortest match, or
// ruled out by ICU's start set) and a try there would fail with an engine error, never return,
// or match; and where a try that ICU also makes fails with an engine error, neither search gives
// a match. Each case runs with the sites read off the pattern, if it has any, and with sites that
// allow every place, by the sets and by a site table's classes.
TEST(PatternCompiler, SearchLimitedBySitesGivesTheMatchesOfTheSearchEverywhere) {
  const struct {
    const char16_t* pattern;
    std::uint32_t flags;
    const char16_t* text;
    const char* matches;
  } cases[] = {
      // A try at 4 would overflow ICU's stack; find() does not try there, too near the end.
      {u"b(a*?)*?...", 0, u"bxyzb", "[0,4)"},
      // A try at 0 would overflow, or run for minutes; ICU's start set rules 0 out.
      {u"(\\1*?)*?b", 0, u"xb", "[1,2)"},
      {u"(a*?|)*?\\1*?b", 0, u"xb", "[1,2)"},
      // A match that a try at the place finds and find() never looks for.
      {u"(?<=(a))\\1b", 0, u"aab", ""},
      {u"(?=(ab))\\1-", 0, u"xab-", ""},
      {u"(?<=(ab))\\1-", 0, u"abab-x", ""},
      // A try that ICU also makes overflows after a match: no match at all.
      {u"b(\\1*?)*?c", 0, u"bcxbbc", ""},
      {u"c|b(a*?)*?x", 0, u"cxbb", ""},
      // A try at 1, which the sites read off the pattern would skip, overflows; at 4 a match.
      {u"(?<=-)(?:a*?)*?x.", 0, u"-ab-xx", ""},
      // Line starts: find() tries after a line break, after CR LF as one.
      {u"^a", UREGEX_MULTILINE, u"a\r\na\na\u2028a", "[0,1)[3,4)[5,6)[7,8)"},
      {u"^a|b", UREGEX_MULTILINE, u"ba\nab", "[0,1)[3,4)[4,5)"},
      // Surrogate pairs: find() moves on by whole characters.
      {u"\\x{1F600}|(?<=\\x{1F600})x", 0, u"😀x😀x", "[0,2)[2,3)[3,5)[5,6)"},
  };
  for (const auto& c : cases) {
    const std::string name = toUtf8(icu::UnicodeString(c.pattern));
    const auto compiled = compilePattern(c.pattern, c.flags);
    ASSERT_NE(compiled.pattern, nullptr) << name << ": " << compiled.error;
    const icu::UnicodeString text(c.text);
    EXPECT_EQ(spansText(findAll(*compiled.pattern, text)), c.matches) << name;
    std::vector<std::shared_ptr<const MatchSites>> allSites{
        matchSites({.starts = icu::UnicodeSet(0, UCHAR_MAX_VALUE)})};
    if (auto read = sitesOf(*compiled.pattern)) {
      allSites.push_back(std::move(read));
    }
    for (const auto& sites : allSites) {
      EXPECT_EQ(spansText(findAll(*compiled.pattern, text, *sites)), c.matches) << name;
      const SiteTable table({sites}, "Test");
      EXPECT_EQ(spansText(findAll(*compiled.pattern, ScannedText(table, text), *sites)), c.matches)
          << name;
    }
  }
}

// A scanned text reads the bits that a site table gave its characters instead of the sets: it
// must replace what a search of every place replaces, through look-behinds and surrogate pairs
// (whole, or lone units), and its bits must follow the text through each replacement.
TEST(PatternCompiler, ScannedTextReplacesWhatASearchEverywhereReplaces) {
  const struct {
    const char16_t* pattern;
    const char16_t* replacement;
    std::shared_ptr<const MatchSites> sites;
  } rules[] = {
      {uR"((?:^|(?<=[。、\n]))[ ]*(?:あの[ー]+|えー))", u"",
       matchSites({.starts = builtInSet(u"[\\u0020あえ]", "Test"),
                   .lead = builtInSet(u"[\\u0020]", "Test"),
                   .anchor = builtInSet(u"[あえ]", "Test"),
                   .behind = builtInSet(u"[。、\\n]", "Test"),
                   .orTextStart = true,
                   .needs = {builtInSet(u"[あえ]", "Test")}})},
      {uR"((?<![0-9])([0-9]+)[時日]?[ 、]*(?:違う|いや))", u"<$1>",
       matchSites({.starts = builtInSet(u"[0-9]", "Test"),
                   .lead = builtInSet(u"[0-9時日\\u0020、]", "Test"),
                   .anchor = builtInSet(u"[違い]", "Test"),
                   .needs = {builtInSet(u"[違い]", "Test")}})},
      // Join a lone lead unit to a lone trail unit: by taking out what stands between them, and
      // by writing the lead next to the trail.
      {u"q+", u"", matchSites({.starts = builtInSet(u"[q]", "Test")})},
      {u"([\\uD800-\\uDBFF])r", u"$1",
       matchSites({.starts = builtInSet(u"[\\uD800-\\uDBFF]", "Test")})},
      // Two written pieces whose lone units make a pair where they meet.
      {u"s", u"\xDE00-\xD83D", matchSites({.starts = builtInSet(u"[s]", "Test")})},
      // Writes a surrogate pair, and reads one in its look-behind.
      {u"x+", u"😀", matchSites({.starts = builtInSet(u"[x]", "Test")})},
      {u"(?<=😀)y", u"z",
       matchSites({.starts = builtInSet(u"[y]", "Test"), .behind = builtInSet(u"[😀]", "Test")})},
      {u"あの", u"x", matchSites({.starts = builtInSet(u"[あ]", "Test")})},
  };
  std::vector<std::shared_ptr<const MatchSites>> members;
  for (const auto& rule : rules) {
    members.push_back(rule.sites);
  }
  const SiteTable table(members, "Test");
  const char16_t* const texts[] = {
      u"あのー、えー明日。 えーと\nあのーー",
      u"😀あのー 、あのー",
      u"3時、違う4時 12 いや13日 123違う",
      u"xx😀y xy 😀y \xD83Dy \xDE00y",
      u"\xD83Dxあの\xDE00y",
      u"あの😁、えー😀y",
      u"a\xD83Dqq\xDE00y",
      u"\xD83Dr\xDE00y",
      u"ss",
      u"",
  };
  for (const char16_t* each : texts) {
    ScannedText scanned(table, each);
    icu::UnicodeString everywhere(each);
    for (const auto& rule : rules) {
      const auto pattern = compilePattern(rule.pattern).pattern;
      ASSERT_NE(pattern, nullptr);
      replaceAll(*pattern, scanned, rule.replacement, *rule.sites);
      replaceAll(*pattern, everywhere, rule.replacement);
      ASSERT_EQ(toUtf8(scanned.text()), toUtf8(everywhere)) << toUtf8(icu::UnicodeString(each));
      const ScannedText fresh(table, scanned.text());
      EXPECT_EQ(scanned.presentBits(), fresh.presentBits());
      for (std::int32_t index = 0; index < fresh.text().length(); ++index) {
        EXPECT_EQ(scanned.bitsAt(index), fresh.bitsAt(index)) << index;
      }
    }
  }
}

// ICU tries an alternation in order, not longest first: split by first unit, the words must
// keep that order, with shared prefixes, shared first units and a supplementary first character
// (whose lead unit "😀x", "😀" and "😁y" share).
TEST(PatternCompiler, WordAlternationSplitByFirstUnitFindsWhatTheWholeOneFinds) {
  const std::vector<icu::UnicodeString> words{
      u"ab", u"abc", u"b", u"abd", u"ba", u"😀x", u"😀", u"😁y", u"アップル", u"アップルウォッチ"};
  const std::pair<std::u16string_view, std::u16string_view> bounds[] = {
      {u"", u""}, {u"(?<![a-zァ-ヴ])", u"(?![a-zァ-ヴ])"}};
  for (const auto& [before, after] : bounds) {
    const WordAlternation split(before, words, after, "Test");
    const icu::UnicodeString source = alternationSource(before, words, after);
    const auto whole =
        compilePattern(
            std::u16string_view(source.getBuffer(), static_cast<std::size_t>(source.length())))
            .pattern;
    ASSERT_NE(whole, nullptr);
    const SiteTable table({split.sites()}, "Test");
    std::vector<icu::UnicodeString> texts{u"", u"abcd", u"xab ab", u"😀😀xy"};
    for (const auto& first : words) {
      for (const auto& second : words) {
        for (const char16_t* joiner : {u"", u" ", u"a"}) {
          texts.push_back(icu::UnicodeString(first).append(joiner).append(second));
        }
      }
    }
    for (const auto& text : texts) {
      const auto expected = spans(findAll(*whole, text));
      EXPECT_EQ(spans(findAll(split, text)), expected) << toUtf8(text);
      EXPECT_EQ(spans(findAll(split, ScannedText(table, text))), expected) << toUtf8(text);
    }
  }
}

TEST(PatternCompilerDeathTest, WordAlternationWithAnEmptyWordStops) {
  EXPECT_DEATH(WordAlternation(u"", {u"a", u""}, u"", "TestRules"), "TestRules.*empty word");
}

TEST(PatternCompiler, RegionAnchorsCaretAtItsStartAndHidesTextOutside) {
  const auto pattern = compilePattern(u"^(?:時|円)").pattern;
  const icu::UnicodeString text(u"3時 5円");
  EXPECT_TRUE(findInRegion(*pattern, text, 1, text.length()).has_value());
  EXPECT_FALSE(findInRegion(*pattern, text, 2, text.length()).has_value());
  const auto fromFour = findInRegion(*pattern, text, 4, text.length());
  ASSERT_TRUE(fromFour.has_value());
  EXPECT_EQ(fromFour->start(), 4);
  // A region outside the text finds nothing rather than failing.
  EXPECT_FALSE(findInRegion(*pattern, text, 3, 99).has_value());
  EXPECT_FALSE(findInRegion(*pattern, text, 4, 2).has_value());

  const auto whole = compilePattern(u"^[ の]*$").pattern;
  EXPECT_TRUE(findInRegion(*whole, icu::UnicodeString(u"3 の 4"), 1, 4).has_value());
}

TEST(PatternCompiler, EngineErrorLeavesTextUnchanged) {
  // ICU's backtracking stack overflows on a long run under a capturing repetition: the helpers
  // report nothing and change nothing rather than failing.
  const auto pattern = compilePattern(u"(a|b)*c").pattern;
  icu::UnicodeString text;
  for (int i = 0; i < 2'000'000; ++i) {
    text.append(u'a');
  }
  const icu::UnicodeString before = text;
  replaceAll(*pattern, text, u"x");
  EXPECT_EQ(text, before);
  EXPECT_TRUE(findAll(*pattern, text).empty());
}

TEST(PatternCompiler, QuotedLiteralMatchesItselfOnly) {
  for (const char16_t* literal : {u"a.b", u"x\\Ey", u"(?<!", u"アップル"}) {
    const icu::UnicodeString source(literal);
    const auto quoted = quotedLiteral(source);
    const auto compiled =
        compilePattern(std::u16string_view(reinterpret_cast<const char16_t*>(quoted.getBuffer()),
                                           static_cast<std::size_t>(quoted.length())));
    ASSERT_NE(compiled.pattern, nullptr) << toUtf8(quoted);
    const auto matches = findAll(*compiled.pattern, source + u" axb");
    ASSERT_EQ(matches.size(), 1u) << toUtf8(quoted);
    EXPECT_EQ(matches[0].start(), 0);
    EXPECT_EQ(matches[0].end(), source.length());
  }
}

TEST(PatternCompiler, Utf8EdgesReplaceIllFormedBytes) {
  EXPECT_EQ(toUtf8(toUnicode("a\xff")), "a\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8(toUnicode("日本")), "日本");
}

} // namespace
} // namespace tessel
