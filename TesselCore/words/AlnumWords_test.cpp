/*
 * Checks the alphanumeric candidates with tables of cases, from the single number forms up to
 * whole candidate lists. countedForms and joined build the long expected lists from the default
 * counters, so a new default counter mostly needs a change in DefaultCounters and in the count for
 * 17 digits. The comparisons are of whole lists, so order and repeats are tested as well as
 * content.
 */
#include "TesselCore/words/AlnumWords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessel {
namespace {

using Texts = std::vector<std::string>;

// The counted forms of a number in default counter order, without the given ones.
Texts countedForms(const std::string& number, const Texts& leftOut, std::size_t from) {
  // Leaves out the unsuited counters first and only then skips the leading ones, so from counts
  // suited counters. It must not exceed how many are left.
  Texts forms;
  for (const auto& word : AlnumWords::defaultCounters()) {
    if (std::find(leftOut.begin(), leftOut.end(), word) == leftOut.end()) {
      forms.push_back(number + word);
    }
  }
  return Texts(forms.begin() + static_cast<std::ptrdiff_t>(from), forms.end());
}

// Takes the head by value and extends that copy.
Texts joined(Texts head, const Texts& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The order matters beyond this test: the expected lists for numbers below name 個 and 人 as the two
// leading counted forms.
TEST(AlnumWords, DefaultCounters) {
  EXPECT_EQ(AlnumWords::defaultCounters(),
            (Texts{"個", "人", "回", "時", "分", "日", "円", "つ", "本", "枚", "年", "月", "歳",
                   "番", "階", "件", "%"}));
}

// Covers the empty text, punctuation, kana, a full-width letter and a space as refusals, and a
// number with leading zeros as accepted.
TEST(AlnumWords, ComposesOnlyAsciiLettersAndDigits) {
  const struct {
    const char* text;
    bool composes;
  } cases[] = {
      {"", false},    {"-", false},  {"かな", false},  {"\uFF41", false},
      {"a b", false}, {"abc", true}, {"ABC123", true}, {"007", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlnumWords::composes(c.text), c.composes) << c.text;
    // The two functions are opposites except for the empty text, for which both are false.
    EXPECT_EQ(AlnumWords::hasNonAlnum(c.text), !c.composes && *c.text != '\0') << c.text;
  }
}

TEST(AlnumWords, NumberForms) {
  // The space stays an ASCII space between the two widened letters.
  EXPECT_EQ(AlnumWords::fullWidth("a b"), "\uFF41 \uFF42");
  EXPECT_EQ(AlnumWords::fullWidth("12%"), "\uFF11\uFF12\uFF05");
  EXPECT_EQ(AlnumWords::fullWidth("~かな"), "\uFF5Eかな");

  // Each text goes through all four functions, so a row shows where their rules part. "+5" is
  // refused by kanji, which wants digits only, but read as 5 by circled and roman. The rows 20,
  // 21, 35, 36, 50 and 51 sit on the edges of the circled runs.
  const struct {
    const char* text;
    std::optional<std::string> grouped;
    std::optional<std::string> kanji;
    std::optional<std::string> circled;
    std::optional<std::string> roman;
  } cases[] = {
      {"0", std::nullopt, "〇", "⓪", std::nullopt},
      {"1", std::nullopt, "一", "①", "Ⅰ"},
      {"10", std::nullopt, "十", "⑩", "Ⅹ"},
      {"11", std::nullopt, "十一", "⑪", "Ⅺ"},
      {"12", std::nullopt, "十二", "⑫", "Ⅻ"},
      {"13", std::nullopt, "十三", "⑬", std::nullopt},
      {"20", std::nullopt, "二十", "⑳", std::nullopt},
      {"21", std::nullopt, "二十一", "㉑", std::nullopt},
      {"35", std::nullopt, "三十五", "㉟", std::nullopt},
      {"36", std::nullopt, "三十六", "㊱", std::nullopt},
      {"50", std::nullopt, "五十", "㊿", std::nullopt},
      {"51", std::nullopt, "五十一", std::nullopt, std::nullopt},
      {"00", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"05", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"+5", std::nullopt, std::nullopt, "⑤", "Ⅴ"},
      {"-1", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"123", std::nullopt, "百二十三", std::nullopt, std::nullopt},
      {"0123", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"0012", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"1000", "1,000", "千", std::nullopt, std::nullopt},
      {"1234", "1,234", "千二百三十四", std::nullopt, std::nullopt},
      {"10000", "10,000", "一万", std::nullopt, std::nullopt},
      {"12345", "12,345", "一万二千三百四十五", std::nullopt, std::nullopt},
      {"20005", "20,005", "二万五", std::nullopt, std::nullopt},
      {"1234567", "1,234,567", "百二十三万四千五百六十七", std::nullopt, std::nullopt},
      {"10000000", "10,000,000", "千万", std::nullopt, std::nullopt},
      {"100000001", "100,000,001", "一億一", std::nullopt, std::nullopt},
      {"1234567890123456", "1,234,567,890,123,456",
       "千二百三十四兆五千六百七十八億九千十二万三千四百五十六", std::nullopt, std::nullopt},
      {"12345678901234567", "12,345,678,901,234,567", std::nullopt, std::nullopt, std::nullopt},
      {"abcd", "a,bcd", std::nullopt, std::nullopt, std::nullopt},
      {"１２", std::nullopt, "十二", std::nullopt, std::nullopt},      // numeric values, not ASCII
      {"０", std::nullopt, "〇", std::nullopt, std::nullopt},          // zero, not an empty text
      {"五", std::nullopt, "五", std::nullopt, std::nullopt},          // a kanji digit has value 5
      {"1万", std::nullopt, std::nullopt, std::nullopt, std::nullopt}, // 万 is no digit
      {"12かな", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Names the text in any failure, since the four checks below do not print it themselves.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AlnumWords::grouped(c.text), c.grouped);
    EXPECT_EQ(AlnumWords::kanji(c.text), c.kanji);
    EXPECT_EQ(AlnumWords::circled(c.text), c.circled);
    EXPECT_EQ(AlnumWords::roman(c.text), c.roman);
  }
}

// The numbers sit on both sides of each limit: 9 and 10 for つ, 12 and 13 for 月, 31 and 32 for 日. 0
// lies below all three ranges, 012 counts as 12, and 1234 is too long to have a value.
TEST(AlnumWords, CountersSuitTheValue) {
  const auto& defaults = AlnumWords::defaultCounters();
  const Texts limited = {"つ", "月", "日"};
  const struct {
    const char* number;
    Texts leftOut;
  } cases[] = {
      {"3", {}},
      {"9", {}},
      {"10", {"つ"}},
      {"12", {"つ"}},
      {"13", {"つ", "月"}},
      {"31", {"つ", "月"}},
      {"32", limited},
      {"0", limited},
      {"012", {"つ"}},
      {"1234", limited},
  };
  for (const auto& c : cases) {
    Texts expected;
    // Filters the defaults in their own order, so the check also fails if counters reorders them.
    for (const auto& word : defaults) {
      if (std::find(c.leftOut.begin(), c.leftOut.end(), word) == c.leftOut.end()) {
        expected.push_back(word);
      }
    }
    EXPECT_EQ(AlnumWords::counters(c.number, defaults), expected) << c.number;
  }
  EXPECT_EQ(AlnumWords::counters("3", {}), Texts{});
  EXPECT_EQ(AlnumWords::counters("", defaults), Texts{});
  EXPECT_EQ(AlnumWords::counters("3a", defaults), Texts{});
  // A full-width digit is a number to kanji but not to counters, which takes ASCII digits only.
  EXPECT_EQ(AlnumWords::counters("１", defaults), Texts{});
  // One digit past the limit gives nothing, while 17 digits still give the 17 defaults less つ, 月
  // and 日, which makes 14.
  EXPECT_EQ(AlnumWords::counters(std::string(18, '1'), defaults), Texts{});
  EXPECT_EQ(AlnumWords::counters(std::string(17, '1'), defaults).size(), 14u);
  // The caller's order is kept, and 冊 passes although it is not a default counter.
  EXPECT_EQ(AlnumWords::counters("5", {"本", "つ", "冊"}), (Texts{"本", "つ", "冊"}));
}

// Covers both spellings of a grouped number, a rest longer than a counter, an empty rest, and a
// text whose number is not written as in the reading.
TEST(AlnumWords, CounterOfACommittedNumber) {
  const struct {
    const char* text;
    const char* reading;
    std::optional<std::string> counter;
  } cases[] = {
      {"3個", "3", "個"},
      {"1,234円", "1234", "円"},
      {"1234円", "1234", "円"},
      {"3個目", "3", std::nullopt},
      {"3", "3", std::nullopt},
      {"4冊", "4", std::nullopt}, // not a default counter
      {"5%", "5", "%"},
      {"12月", "1", std::nullopt}, // the rest 2月 is no counter
      {"三個", "3", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlnumWords::counter(c.text, c.reading), c.counter) << c.text;
  }
}

// In the first row "abc" is dropped for being no longer than the input and "xyz" for its
// beginning. The lower-case form is missing from the expected lists of lower-case inputs because
// it repeats the input. The straße rows show that capitals may lengthen a word: ß becomes SS.
TEST(AlnumWords, CandidatesForLetters) {
  const struct {
    const char* input;
    Texts completions;
    Texts expected;
  } cases[] = {
      {"abc",
       {"Abcde", "abc", "xyz", "ABCDEF"},
       {"abc", "Abcde", "ABCDEF", "Abc", "ABC", "ａｂｃ"}},
      {"AB", {"about"}, {"AB", "ABOUT", "Ab", "ab", "ＡＢ"}},
      {"Ab", {"about"}, {"Ab", "About", "AB", "ab", "Ａｂ"}},
      {"A", {"apple"}, {"A", "Apple", "a", "Ａ"}},
      {"a", {"apple", "Apple"}, {"a", "apple", "Apple", "A", "ａ"}},
      {"st", {"straße"}, {"st", "straße", "St", "ST", "ｓｔ"}},
      {"ST", {"straße"}, {"ST", "STRASSE", "St", "st", "ＳＴ"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlnumWords::candidates(c.input, c.completions, AlnumWords::defaultCounters()),
              c.expected)
        << c.input;
  }
}

// countedForms starts at 2 in these rows because the two leading forms are already written in the
// head. A leading zero, as in 012, removes the kanji, circled and Roman forms but keeps the
// counted ones.
TEST(AlnumWords, CandidatesForNumbersAndOthers) {
  const auto& defaults = AlnumWords::defaultCounters();
  const Texts noValue = {"つ", "月", "日"};
  const struct {
    // A std::string rather than a pointer, since one row builds its input of 18 digits.
    std::string input;
    Texts order;
    Texts expected;
  } cases[] = {
      {"3", defaults, joined({"3", "3個", "3人", "三", "③", "Ⅲ", "３"}, countedForms("3", {}, 2))},
      {"13", defaults,
       joined({"13", "13個", "13人", "十三", "⑬", "１３"}, countedForms("13", {"つ", "月"}, 2))},
      {"1234", defaults,
       joined({"1234", "1,234個", "1,234人", "千二百三十四", "1,234", "１２３４"},
              countedForms("1,234", noValue, 2))},
      {"0", defaults, joined({"0", "0個", "0人", "〇", "⓪", "０"}, countedForms("0", noValue, 2))},
      {"012", defaults,
       joined({"012", "012個", "012人", "０１２"}, countedForms("012", {"つ"}, 2))},
      {"3", {}, {"3", "三", "③", "Ⅲ", "３"}},
      {"a1", defaults, {"a1", "ａ１"}},
      {"1a", defaults, {"1a", "１ａ"}},
      {std::string(18, '7'),
       defaults,
       {std::string(18, '7'), AlnumWords::fullWidth(std::string(18, '7'))}},
      {"", defaults, {}},
      {"a-b", defaults, {}},
      {"かな", defaults, {}},
  };
  for (const auto& c : cases) {
    // No completions are passed, as none of these inputs is made of letters alone.
    EXPECT_EQ(AlnumWords::candidates(c.input, {}, c.order), c.expected) << c.input;
  }
  const auto forTwelve = AlnumWords::candidates("012", {}, defaults);
  // States the rule for leading zeros directly, apart from the filtered list above: 012 is judged
  // as 12, which suits both 日 and 月.
  EXPECT_NE(std::find(forTwelve.begin(), forTwelve.end(), "012日"), forTwelve.end());
  EXPECT_NE(std::find(forTwelve.begin(), forTwelve.end(), "012月"), forTwelve.end());
}

} // namespace
} // namespace tessel
