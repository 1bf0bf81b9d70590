/*
 * Checks the message that carries a selection edit and the verdict on the answer that comes back.
 * The two belong together because the guard strips the tags that the prompt writes. The verdict
 * rows go through the complete check, so an input must pass the earlier tests before it reaches
 * the one it is meant for.
 */
#include "TesselCore/voice/cleanup/EditGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "TesselCore/voice/cleanup/EditPrompt.h"
#include "TesselCore/voice/cleanup/VerdictPrinters_test.h"

namespace tessel {

namespace {

using EditVerdict = EditGuard::Verdict;

TEST(EditPrompt, RequestThenSelectionUnescaped) {
  // The selection's leading space, its final line feed and the angle brackets in both parts must
  // arrive unchanged.
  EXPECT_EQ(EditPrompt::prompt(" a<b>\n", "丁寧に<して>"),
            "<頼みごと>丁寧に<して></頼みごと>\n<選んだ文> a<b>\n</選んだ文>");
  EXPECT_EQ(EditPrompt::version, "e2");
  for (std::string_view heading :
       {"【やること】", "【変えてはいけないこと】", "【直し方として読めないとき】"}) {
    EXPECT_NE(EditPrompt::instructions.find(heading), std::string_view::npos) << heading;
  }
  EXPECT_NE(EditPrompt::instructions.find("「NG」"), std::string_view::npos);
}

TEST(EditGuard, Verdicts) {
  struct Case {
    std::string selection;
    std::string instruction;
    std::string edited;
    EditVerdict verdict;
  };
  // The long answers below begin with all ten letters, so nothing is lost and the length alone
  // decides them.
  const std::string ten = "あいうえおかきくけこ";
  // The NG。 row is rejected as lost because it shares no letter with the selection. 日日日雨 keeps 3
  // of 5, exactly 0.6, and passes because the guard rejects only smaller shares.
  const std::vector<Case> cases{
      {"明日の予定", "丁寧にして", "ＮＧ", EditVerdict::notInstruction()},
      {"明日の予定", "丁寧にして", "\n<選んだ文>NG</選んだ文>\n", EditVerdict::notInstruction()},
      {"明日の予定", "今日は暑いね", "<頼みごと>NG</頼みごと>", EditVerdict::notInstruction()},
      {"明日の予定", "丁寧にして", "NG。", EditVerdict::reject("lost")},
      {"明日の予定", "丁寧にして", "<選んだ文></選んだ文>", EditVerdict::reject("empty")},
      // Bullets go unless a list is asked for or the selection has one.
      {"明日の予定", "丁寧にして", "・明日のご予定", EditVerdict::accept("明日のご予定")},
      {"明日の予定", "丁寧にして", "・ 明日\n\n・\tご予定", EditVerdict::accept("明日\n\nご予定")},
      {"明日の予定", "箇条書きにして", "・明日のご予定", EditVerdict::accept("・明日のご予定")},
      {"メモ\n・明日の予定", "丁寧にして", "・明日のご予定", EditVerdict::accept("・明日のご予定")},
      {"明日の予定", "丁寧にして", "明日の予定\n", EditVerdict::same()},
      {"明日の予定", "丁寧にして", "明日の予定。", EditVerdict::accept("明日の予定。")},
      // Length: 10 characters allow 80.
      {ten, "長くして", ten + std::string(70, 'x'),
       EditVerdict::accept(ten + std::string(70, 'x'))},
      {ten, "長くして", ten + std::string(71, 'x'), EditVerdict::reject("length")},
      // Only punctuation and spaces: any answer within the length passes.
      {"、。 ！", "直して", "まったく別の文", EditVerdict::accept("まったく別の文")},
      // Letters count with multiplicity: 日日晴れ keeps 3 of 4 with one 日 (75 %), 2 of 5 fails.
      {"日日晴れ", "直して", "日は晴れ", EditVerdict::accept("日は晴れ")},
      {"日日日晴れ", "直して", "日曜", EditVerdict::reject("lost")},
      {"日日日晴れ", "直して", "日日日雨", EditVerdict::accept("日日日雨")},
  };
  for (const Case& c : cases) {
    // Equality covers the text as well as the kind, so a wrong reason code or a badly cleaned edit
    // fails too.
    EXPECT_EQ(EditGuard::check(c.selection, c.instruction, c.edited), c.verdict)
        << c.selection << " / " << c.instruction << " / " << c.edited;
  }
}

} // namespace
} // namespace tessel
