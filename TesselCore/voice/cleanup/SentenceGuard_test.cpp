#include "TesselCore/voice/cleanup/SentenceGuard.h"
#include "TesselCore/voice/cleanup/VerdictPrinters_test.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace tessel {

namespace {

using TidyGuard::Verdict;

TEST(SentenceGuard, Measures) {
  EXPECT_TRUE(TidyGuard::isSubsequence({}, {}));
  EXPECT_TRUE(TidyGuard::isSubsequence({"a", "c"}, {"a", "b", "c"}));
  EXPECT_FALSE(TidyGuard::isSubsequence({"c", "a"}, {"a", "b", "c"}));
  EXPECT_FALSE(TidyGuard::isSubsequence({"a", "a"}, {"a", "b"}));

  // ませんで counts for both ません and ませんで; the polite apology and 少ない negate nothing.
  EXPECT_EQ(TidyGuard::negationCount("行きませんでした"), 2u);
  EXPECT_EQ(TidyGuard::negationCount("すみません、時間が少ないです"), 0u);
  EXPECT_EQ(TidyGuard::negationCount("行かない。知らぬ。"), 2u);
  EXPECT_EQ(TidyGuard::negativeKanjiCount("未定で不安、無理"), 3u);

  const std::map<std::string, std::size_t> dates{{"再来週", 1}, {"明後日", 2}, {"朝", 1}};
  EXPECT_EQ(TidyGuard::dateWordCounts("再来週の明後日の朝と明後日"), dates);
  EXPECT_TRUE(TidyGuard::dateWordCounts("会議です").empty());

  EXPECT_EQ(TidyGuard::latinWords("ＡＢＣ def1ghi Wi-Fi"),
            (std::vector<std::string>{"abc", "def", "ghi", "wi", "fi"}));
  EXPECT_EQ(TidyGuard::bareText("３５００円をPayで二十5人"), "円をで人");

  EXPECT_EQ(TidyGuard::sentences("今日。明日！ 雨?\t"),
            (std::vector<std::string>{"今日。", "明日！", " 雨?"}));
  EXPECT_EQ(TidyGuard::sentences("晴れ。あとで"), (std::vector<std::string>{"晴れ。", "あとで"}));
  EXPECT_TRUE(TidyGuard::sentences(" \t").empty());
}

TEST(SentenceGuard, Verdicts) {
  struct Case {
    std::string heard;
    std::string tidied;
    Verdict verdict;
  };
  const std::vector<Case> cases{
      {"明日は会議です", " 「」 ", Verdict::reject("empty")},
      {"明日は会議です", "<聞き取り>明日は会議です</聞き取り>", Verdict::same()},
      {"明日は会議です", "明日は会議です。よろしくお願いします", Verdict::reject("length")},
      // Much shorter is never a length failure; the kana tests judge it.
      {"明日は会議室で長い会議をします", "明日", Verdict::reject("sentence")},
      // Readings (MeCab): the heard text has 33 kana, so the slack is 5; the answer keeps 26 of
      // them (enough for the sentence test) but drops あたらしい and あい, 7 kana.
      {"明日の午後は会議室で新しい企画について話し合います",
       "明日の午後は会議室で企画について話します", Verdict::reject("dropped")},
      // Hesitations the filler rules remove are part of the allowance.
      {"えーと、明日は、なんていうか、会議です", "明日は会議です。",
       Verdict::accept("明日は会議です。")},
      // 3 and 30 are restated by 3500円.
      {"支払いは3 30 3500円です", "支払いは3500円です。", Verdict::accept("支払いは3500円です。")},
      {"支払いは3 30 3500円です", "支払いは350円です。", Verdict::reject("digit")},
      // 16時 is restated by 16時半, the lone 6 is not.
      {"集合は 6 16時 16時半に", "集合は16時半に。", Verdict::reject("digit-lost")},
      {"答えはスリーです", "答えは3です。", Verdict::accept("答えは3です。")},
      {"答えはスリーです", "答えは21です。", Verdict::reject("digit")},
      {"今日は会議がありません", "今日は会議があります。", Verdict::reject("negation")},
      {"この件は未定です", "この件は決定です。", Verdict::reject("negation")},
      {"明日の会議です", "今日の会議です。", Verdict::reject("date")},
      {"iPhoneでWi-Fiにつなぐ", "Wi-FiでiPhoneにつなぐ。", Verdict::reject("latin-order")},
      {"iPhoneでWi-Fiにつなぐ", "アイフォンでWi-Fiにつなぐ。", Verdict::reject("latin")},
      // One new Latin word stands for the 5 kana of アイフォン.
      {"アイフォンを買った", "iPhoneを買った。", Verdict::accept("iPhoneを買った。")},
      // だいじな adds 4 kana to a 9-kana reading, where 2 are allowed.
      {"明日は会議です", "明日は大事な会議です", Verdict::reject("words")},
      {"明日は会議です。資料を持ってきてください", "明日は会議です。", Verdict::reject("sentence")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TidyGuard::check2(c.heard, c.tidied), c.verdict) << c.heard << " → " << c.tidied;
  }
}

TEST(SentenceGuard, CorrectionCue) {
  struct Case {
    std::string heard;
    std::string tidied;
    Verdict verdict;
  };
  const std::vector<Case> cases{
      {"3時、あ違う、4時に集合", "4時に集合。", Verdict::accept("4時に集合。")},
      {"3時、あ違う、4時に集合", "3時に集合。", Verdict::reject("repair-lost:4時に")},
      // With a cue the negation test does not run.
      {"行かない、あ違う、行きます", "行きます。", Verdict::accept("行きます。")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TidyGuard::check2(c.heard, c.tidied), c.verdict) << c.heard << " → " << c.tidied;
  }
}

TEST(SentenceGuard, RestoreNumbers) {
  struct Case {
    std::string heard;
    std::string tidied;
    std::optional<std::string> restored;
  };
  const std::vector<Case> cases{
      {"支払いは3 30 3500円です", "支払いは350円です。", "支払いは3500円です。"},
      {"3時に5人で集合", "４時に６人で集合。", "3時に5人で集合。"},
      // Nothing to repair.
      {"支払いは3 30 3500円です", "支払いは3500円です。", std::nullopt},
      {"支払いは3500円です", "支払いです。", std::nullopt},
      // More numbers than the kept ones can absorb, or no kept number of that unit.
      {"支払いは3500円です", "支払いは3500円と200円です。", std::nullopt},
      {"3時に集合", "5人で集合。", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TidyGuard::restoreNumbers(c.heard, c.tidied), c.restored) << c.tidied;
  }
}

TEST(SentenceGuard, MergeBySentence) {
  struct Case {
    std::string heard;
    std::string tidied;
    std::optional<std::string> merged;
  };
  const std::vector<Case> cases{
      // The first sentence is the same, the second is tidied once its number is restored.
      {"明日は会議です。えーと資料は3部です。", "明日は会議です。資料は5部です。",
       "明日は会議です。資料は3部です。"},
      // A rejected sentence keeps its heard form.
      {"えーと明日は会議です。資料は3部です。", "明日は会議です。資料を用意してください。",
       "明日は会議です。資料は3部です。"},
      {"明日は会議です", "明日は会議です。", std::nullopt},
      {"明日は会議です。資料は3部です。", "明日は会議です。", std::nullopt},
      // Every sentence same or rejected.
      {"明日は会議です。資料は3部です。", "明日は会議です。資料は3部です。", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TidyGuard::mergeBySentence(c.heard, c.tidied), c.merged) << c.tidied;
  }
}

} // namespace
} // namespace tessel
