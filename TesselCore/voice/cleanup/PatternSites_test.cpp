#include "TesselCore/voice/cleanup/PatternSites.h"

#include <gtest/gtest.h>

#include "TesselCore/voice/cleanup/SiteCheck.h"
#include "TesselCore/voice/cleanup/SiteTable.h"

namespace tessel {
namespace {

// The sources below are read as compiled without flags.
constexpr std::uint32_t noFlags = 0;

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
      // The quoted characters are read one by one, as literals are.
      {u"\\Qa.b\\E(?=c)", u"[a]", "a.b", u"[.a]", u"[b]", u"[]", false},
      {u"(?:x|y)+?z", u"[xy]", "x|y", u"[xy]", u"[z]", u"[]", false},
  };
  for (const auto& c : cases) {
    const auto sites = sitesOf(c.pattern, noFlags);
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
  for (const char16_t* pattern :
       {u"a*", u"a|", u"(?=a)", u"(?i)abc", u"\\bx", u"(?<name>a)b", u"(a", u"a)", u"[a", u"\\",
        u"\\1a*",
        // A piece that can match the empty text, repeated: ICU can go round it without reading.
        u"(?:a*?)*?b", u"(a?){2}b", u"(?:a|)+b", u"(?:x?){1,}b", u"b(?:(?=a)|c)*",
        // Sets that ICU compiles but the reader is not sure of: an octal escape, properties that
        // only ICU's regular expressions name, and an unknown letter escape.
        u"[\\0101]b", u"[\\p{javaLowerCase}]b", u"[\\p{InHiragana}]b", u"[\\q]b", u"\\0101b",
        // Counts that ICU does not compile: past int32_t, past ICU's largest, not ASCII digits.
        u"a{99999999999999999999}b", u"a{2147483648}b", u"a{16777216}b", u"a{1,16777216}b",
        u"a{٣}b", u"a{ 3}b", u"a{,3}b", u"a{3x}b"}) {
    EXPECT_EQ(sitesOf(pattern, noFlags), nullptr) << toUtf8(icu::UnicodeString(pattern));
  }
  EXPECT_NE(sitesOf(u"a{16777215}b", noFlags), nullptr);
  EXPECT_NE(sitesOf(u"a{0,16777215}b", noFlags), nullptr);
}

// Forms whose reading once dropped matches, each on a text where a search everywhere finds one:
// a quantifier after \Q…\E, which applies to the last quoted character alone; a back reference
// of two digits, whose second digit belongs to it after ten groups; and the flags the pattern is
// compiled with. The search limited to the sites finds the same matches.
TEST(PatternSites, FindsAtTheSitesWhatASearchEverywhereFinds) {
  const struct {
    const char16_t* pattern;
    std::uint32_t flags;
    const char* text;
    bool hasSites;
  } cases[] = {
      {uR"((?<=x\Qab\E?)y)", noFlags, "xay", true},
      {uR"((?<=x\Qab\E{0})y)", noFlags, "xay", true},
      {uR"((?<=[a-c]\Qxy\E{0,1})z)", noFlags, "axz", true},
      {uR"(\Qab\E+c)", noFlags, "xabbbc", true},
      // An empty quote leaves the quantifier to the character before it.
      {uR"(x\Q\E?y)", noFlags, "y", false},
      {uR"((a)(a)(a)(a)(a)(a)(a)(a)(a)(b)\10)", noFlags, "aaaaaaaaabb", true},
      {uR"(()()()()()()()()()()\10)", noFlags, "abc", false},
      // After one group, \10 is the group and "0".
      {uR"((a)\10)", noFlags, "aa0", true},
      // Case-insensitive matching, and "^" at a line's start.
      {uR"((?<=a)b)", UREGEX_CASE_INSENSITIVE, "AB", false},
      {uR"(ss)", UREGEX_CASE_INSENSITIVE, "ß", false},
      {uR"((?:^|(?<=、))x)", UREGEX_MULTILINE, "a\nx", true},
      {uR"(a.b)", UREGEX_DOTALL, "a\nb", true},
      // A lone surrogate after a literal is compared unit by unit: it matches half of a pair, and
      // a match may then begin inside the pair. Written as an escape or quoted.
      {uR"(A\x{D83D})", noFlags, "A😀", false},
      {uR"(A\x{D83D}|\x{DE00})", noFlags, "A😀", false},
      {uR"(A\uD83D)", noFlags, "A😀", false},
      {u"\\QA\xD83D\\E", noFlags, "A😀", false},
      // A set in brackets is matched by code point, as the sites read it; escapes of a lead and a
      // trail surrogate in a row are read as the one character they make.
      {uR"(\x{D83D}\x{DE00}!)", noFlags, "😀!", true},
      {uR"(😀[\x{D83D}\x{D83E}]?)", noFlags, "😀", true},
  };
  for (const auto& c : cases) {
    const std::string name = toUtf8(icu::UnicodeString(c.pattern));
    const auto compiled = compilePattern(c.pattern, c.flags);
    ASSERT_NE(compiled.pattern, nullptr) << name << ": " << compiled.error;
    const auto sites = sitesOf(*compiled.pattern);
    EXPECT_EQ(sites != nullptr, c.hasSites) << name;
    const icu::UnicodeString text = toUnicode(c.text);
    const auto everywhere = findAll(*compiled.pattern, text);
    EXPECT_FALSE(everywhere.empty()) << name;
    if (sites != nullptr) {
      const SiteTable table({sites}, "Test");
      const SitedRules rules{"Test", &table, {{name, compiled.pattern, sites, nullptr, {}}}};
      const auto miss = SiteCheck::firstMiss(rules, c.text);
      EXPECT_FALSE(miss) << SiteCheck::describe(*miss);
    }
  }
}

// Each set read as ICU's regular expressions read it: the starts of "<set>b" are exactly the
// characters ICU's matcher accepts for the set, and the search limited to the sites finds what a
// search of every place finds in a text whose match begins with a character that a reading as an
// icu::UnicodeSet pattern would miss.
TEST(PatternSites, ReadsSetsAsTheRegularExpressionEngineDoes) {
  const struct {
    const char16_t* set;
    const char* text; // holds a match of "<set>b"
  } cases[] = {
      // Escapes that a UnicodeSet pattern reads as the letters s, d and w, and "$", which it
      // reads as U+FFFF.
      {u"[\\s]", "x b"},
      {u"[\\d]", "x١b"},
      {u"[\\w]", "-_b"},
      {u"[a$]", "x$b"},
      {u"[\\s、]", "x、b、\u3000b"},
      {u"[\\S]", " xb"},
      {u"[\\h\\v]", "x\tb\nb"},
      // Ranges, negation, properties and nested sets.
      {u"[a-c]", "xcb"},
      {u"[^a-c]", "adb"},
      {u"[\\p{Katakana}ー]", "xアb"},
      {u"[\\P{L}]", "x1b"},
      {u"[[:Hiragana:]]", "xあb"},
      {u"[a[xy]]", "zyb"},
      // Intersection and difference.
      {u"[\\p{L}&&[a-z]]", "Ａqb"},
      {u"[a-z--[aeiou]]", "azb"},
      {u"[\\w--\\d]", "1_b"},
      // Escaped "]" and "-", "-" at either end, a quoted "]".
      {u"[a\\]]", "x]b"},
      {u"[a\\-z]", "x-b"},
      {u"[-a]", "x-b"},
      {u"[a-]", "x-b"},
      {u"[\\Q]\\E]", "x]b"},
      // Characters by code and by name, and outside the BMP.
      {u"[\\x{3042}\\x41]", "xAb"},
      {u"[\\N{HIRAGANA LETTER A}]", "xあb"},
      {u"[\\u3042-\\u3093]", "xんb"},
      {u"[😀-😂]", "x😁b"},
      // The same escapes outside brackets.
      {u"\\w", "-_b"},
      {u"\\p{Han}", "x漢b"},
      {u"\\x{1F600}", "x😀b"},
      {u"\\$", "x$b"},
  };
  for (const auto& c : cases) {
    const icu::UnicodeString set(c.set);
    const icu::UnicodeString pattern = icu::UnicodeString(set).append(u'b');
    const std::string name = toUtf8(pattern);
    const auto sites = sitesOf(std::u16string_view(pattern.getBuffer(), pattern.length()), noFlags);
    ASSERT_NE(sites, nullptr) << name;
    const icu::UnicodeSet matched = SiteCheck::matchedCharacters(set);
    EXPECT_EQ(sites->starts, matched)
        << name << ": read " << setText(sites->starts) << ", ICU " << setText(matched);

    const auto compiled =
        compilePattern(std::u16string_view(pattern.getBuffer(), pattern.length()));
    ASSERT_NE(compiled.pattern, nullptr) << name << ": " << compiled.error;
    const icu::UnicodeString text = toUnicode(c.text);
    const auto everywhere = findAll(*compiled.pattern, text);
    EXPECT_FALSE(everywhere.empty()) << name;
    EXPECT_EQ(findAll(*compiled.pattern, text, *sites), everywhere) << name;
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
      uR"([\s、&&[^\n]]+の|(?<=[\d$])円)",
      uR"([\p{Hiragana}--[ぁ-ぉ]]{2}[^\p{L}\s])",
  };
  for (const char16_t* pattern : patterns) {
    const std::string text = toUtf8(icu::UnicodeString(pattern));
    const Pattern compiled = builtInPattern(pattern, "Test");
    const auto sites = sitesOf(*compiled);
    ASSERT_NE(sites, nullptr) << text;
    const SiteTable table({sites}, "Test");
    const SitedRules rules{"Test", &table, {{text, compiled, sites}}};
    for (const auto& each : SiteCheck::patternTexts(rules.rules.front(), 600)) {
      const auto miss = SiteCheck::firstMiss(rules, each);
      ASSERT_FALSE(miss) << SiteCheck::describe(*miss);
    }
  }
}

} // namespace
} // namespace tessel
