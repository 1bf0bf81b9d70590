#include "TesselCore/voice/cleanup/TidyGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/testing/Repeated.h"
#include "TesselCore/voice/cleanup/VerdictPrinters_test.h"

namespace tessel {
namespace {

using TidyGuard::Verdict;

} // namespace

namespace {

using test::repeated;

TEST(TidyGuard, CleaningTheAnswer) {
  struct Case {
    std::string heard;
    std::string tidied;
    std::string cleaned;
  };
  const std::vector<Case> cases{
      {"今日は晴れ", "  <聞き取り>今日は晴れ。</聞き取り>\n", "今日は晴れ。"},
      {"今日は晴れ", "出力：「今日は晴れ」", "今日は晴れ"},
      {"今日は晴れ", "出力: \"今日は晴れ\" ", "今日は晴れ"},
      // A transcript that begins with the same mark keeps the answer's brackets.
      {"「晴れ」と言った", "「晴れ」と言った。」", "「晴れ」と言った。」"},
      {"今日", "「", "「"},
      {"今日", "「」", ""},
      {"今日", "「今日\"", "「今日\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TidyGuard::cleanedAnswer(c.heard, c.tidied), c.cleaned) << c.tidied;
  }
}

TEST(TidyGuard, Verdicts) {
  struct Case {
    std::string heard;
    std::string tidied;
    Verdict verdict;
  };
  const std::string sixteen = "abcdefghijklmnop";
  const std::string ten = "abcdefghij";
  const std::vector<Case> cases{
      {"今日は晴れ", "<聞き取り></聞き取り>", Verdict::reject("empty")},
      {"今日は晴れ", " 出力： ", Verdict::reject("empty")},
      {"  今日は晴れ\n", "「今日は晴れ」", Verdict::same()},
      {"「晴れ」", "「晴れ」", Verdict::same()},
      {"今日は晴れ", "今日は晴れ。", Verdict::accept("今日は晴れ。")},
      // Latin letters have no reading, so only the length decides.
      {sixteen, sixteen.substr(0, 8), Verdict::accept(sixteen.substr(0, 8))},
      {sixteen, sixteen.substr(0, 7), Verdict::reject("length")},
      {ten, ten + "klmno", Verdict::accept(ten + "klmno")},
      {ten, ten + "klmnop", Verdict::reject("length")},
      {"a", "ab", Verdict::reject("length")},
      {"", "a", Verdict::accept("a")},
      {"", "ab", Verdict::reject("length")},
      // Digits: widths fold; only runs that the transcript lacks reject.
      {"１０時に集合", "10時に集合。", Verdict::accept("10時に集合。")},
      {"1と0", "10と0", Verdict::reject("digit")},
      {"1と0", "1と", Verdict::accept("1と")},
      // Words: 明日は雨です reads あしたはあめです; adding ほんとうに adds 5 kana.
      {"明日は雨です", "明日は本当に雨です", Verdict::reject("words")},
      {"明日は雨です", "明日は雨ですね。", Verdict::accept("明日は雨ですね。")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TidyGuard::check(c.heard, c.tidied), c.verdict) << c.heard << " / " << c.tidied;
  }
}

TEST(TidyGuard, AddedKanaAllowanceGrowsFrom60Kana) {
  // 東京に行きます reads とうきょうにいきます (10 kana), 京都に行きます きょうとにいきます (9).
  const std::string heard59 = repeated("東京に行きます。", 5) + "京都に行きます。";
  const std::string heard60 = repeated("東京に行きます。", 6);
  const std::string heard90 = repeated("東京に行きます。", 9);
  ASSERT_EQ(graphemeCount(TidyGuard::kanaReading(heard59)), 59U);
  ASSERT_EQ(graphemeCount(TidyGuard::kanaReading(heard60)), 60U);
  ASSERT_EQ(graphemeCount(TidyGuard::kanaReading(heard90)), 90U);
  // すし reads すし: a tail of 2, 3 or 4 added kana.
  ASSERT_EQ(TidyGuard::addedKana(heard60, heard60 + "すしだ"), 3U);
  struct Case {
    const std::string* heard;
    std::string tail;
    bool passes;
  };
  const std::vector<Case> cases{
      {&heard59, "すし", true},    {&heard59, "すしだ", false}, {&heard60, "すし", true},
      {&heard60, "すしだ", false}, {&heard90, "すしだ", true},  {&heard90, "すしだよ", false},
  };
  for (const Case& c : cases) {
    const Verdict verdict = TidyGuard::check(*c.heard, *c.heard + c.tail);
    EXPECT_EQ(verdict, c.passes ? Verdict::accept(*c.heard + c.tail) : Verdict::reject("words"))
        << c.tail;
  }
}

TEST(TidyGuard, Measures) {
  EXPECT_EQ(TidyGuard::digitRuns("午後３時15分、090 12"),
            (std::vector<std::string>{"3", "15", "090", "12"}));
  EXPECT_TRUE(TidyGuard::digitRuns("なし").empty());
  // The reading of full-width digits may add kana, so the digit test is shown on its own.
  EXPECT_EQ(TidyGuard::digitRuns("１０時"), TidyGuard::digitRuns("10時"));
  // Only hiragana and the long-vowel mark of the reading remain.
  EXPECT_EQ(TidyGuard::kanaReading("Wi-Fiのパスワード"), "のぱすわーど");
  EXPECT_EQ(TidyGuard::addedKana("明日", ""), 0U);
  EXPECT_EQ(TidyGuard::addedKana("", "明日"), 3U);
  using Chars = std::vector<std::string>;
  EXPECT_EQ(TidyGuard::commonLength(Chars{"a", "b", "c", "b", "d", "a", "b"},
                                    Chars{"b", "d", "c", "a", "b", "a"}),
            4U);
  EXPECT_EQ(TidyGuard::commonLength(Chars{}, Chars{"a"}), 0U);
  EXPECT_EQ(TidyGuard::commonLength(Chars{"a"}, Chars{"a"}), 1U);
}

} // namespace
} // namespace tessel
