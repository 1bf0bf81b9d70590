/*
 * Pins the exact text of the messages built from a heard text, its context and its candidate
 * slots, the JSON form of the records, and the structure of the fixed instruction texts. The
 * message tests compare whole strings, so a change to a tag, separator or line break shows up
 * here. The last test ties the parts together: it takes the examples out of the instructions,
 * rebuilds each message with editsPrompt and runs each example edit through reject.
 */
#include "TesselCore/voice/cleanup/VoiceFix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Json.h"
#include "TesselCore/testing/Repeated.h"
#include "TesselCore/testing/TaggedLines.h"
#include "TesselCore/voice/cleanup/VoiceFixVetting.h"

namespace tessel {
namespace {

using test::between;
using test::split;
using FixContext = VoiceFix::Context;
using VoiceFix::Edit;
using VoiceFix::Slot;
using Hints = std::vector<NameHints::Hint>;

using test::repeated;

TEST(VoiceFixPrompt, ContextBlock) {
  EXPECT_EQ(VoiceFix::reference(FixContext{}), "");
  EXPECT_TRUE(FixContext{}.isEmpty());
  // Sections with no content leave no empty tags behind.
  EXPECT_EQ(VoiceFix::reference(FixContext{"", "", "", {{"かさ", "傘"}}}),
            "<辞書>かさ=傘</辞書>\n");

  Hints twelve;
  for (int i = 1; i <= 12; ++i) {
    twelve.push_back({"よみ" + std::to_string(i), "語" + std::to_string(i)});
  }
  // Angle brackets in the surrounding texts become full-width and line breaks become spaces, so
  // these texts cannot open or close a tag. Of the twelve hints the block holds the first eight.
  const std::string block = VoiceFix::reference(FixContext{" 前<a>\n", " 後 ", "直前\n", twelve});
  EXPECT_EQ(block, "<前の文> 前＜a＞ </前の文>\n<後ろの文> 後 </後ろの文>\n"
                   "<直前の発話>直前 </直前の発話>\n"
                   "<辞書>よみ1=語1、よみ2=語2、よみ3=語3、よみ4=語4、よみ5=語5、よみ6=語6、"
                   "よみ7=語7、よみ8=語8</辞書>\n");
}

TEST(VoiceFixPrompt, CutsKeepEndSpaces) {
  // The texts before and previous keep their end and the text after keeps its start, so what lies
  // nearest to the heard text survives. The first has 180 + 119 + 1 = 300 characters and keeps the
  // last 120. The spaces sit at the edges of the kept parts to show that they are not stripped.
  const FixContext cut = FixContext{
      repeated("古", 180) + repeated("新", 119) + " ",
      " " + repeated("先", 39) + repeated("後", 60),
      repeated("古", 120) + " " + repeated("新", 79),
      {}}.trimmed();
  EXPECT_EQ(cut.before, repeated("新", 119) + " ");
  EXPECT_EQ(cut.after, " " + repeated("先", 39));
  EXPECT_EQ(cut.previous, " " + repeated("新", 79));
  EXPECT_EQ(graphemeCount(cut.previous), 80U);
}

TEST(VoiceFixPrompt, EditsMessage) {
  // The slot x<y> has no options and is left out of the list of similar sounds. The heard text
  // goes in as it is, with its brackets and line break.
  const std::vector<Slot> slots{{"公園", {"講演", "好演"}}, {"x<y>", {}}, {"振る", {"降る"}}};
  EXPECT_EQ(VoiceFix::editsPrompt("公園<b>\nで", FixContext{"前", "", "", {}}, slots),
            "<前の文>前</前の文>\n<音の近い語>公園→講演／好演、振る→降る</音の近い語>\n"
            "<聞き取り>公園<b>\nで</聞き取り>");
  // When no slot has options, the whole list disappears along with its tags.
  EXPECT_EQ(VoiceFix::editsPrompt("聞", FixContext{}, {{"a", {}}}), "<聞き取り>聞</聞き取り>");
  EXPECT_EQ(VoiceFix::editsPrompt("", FixContext{}, {}), "<聞き取り></聞き取り>");
}

TEST(VoiceFixPrompt, PickMessage) {
  // Number 0 stands for the heard surface, so keeping it can be chosen, and the options count from
  // 1. Unlike in the edits message, a slot without options keeps its line, which leaves the
  // numbering of the places unbroken.
  const std::vector<Slot> slots{{"糸様", {"人用"}}, {"<a>", {}}, {"好", {"香", "孝"}}};
  EXPECT_EQ(VoiceFix::pickPrompt("糸様に<a>", FixContext{"", "", "", {{"a", "<b>"}}}, slots),
            "<辞書>a=<b></辞書>\n<聞き取り>糸様に<a></聞き取り>\n"
            "箇所1「糸様」: 0=糸様 1=人用\n"
            "箇所2「<a>」: 0=<a>\n"
            "箇所3「好」: 0=好 1=香 2=孝\n");
  EXPECT_EQ(VoiceFix::pickPrompt("聞", FixContext{}, {}), "<聞き取り>聞</聞き取り>\n");
}

TEST(VoiceFixPrompt, TidyMessagePutsContextFirst) {
  EXPECT_EQ(VoiceFix::tidyPrompt("ほーむ", FixContext{"前", "後", "", {}}, {{"ほーむ", "Home"}}),
            "<前の文>前</前の文>\n<後ろの文>後</後ろの文>\n"
            "<名前の候補>ほーむ=Home</名前の候補>\n<聞き取り>ほーむ</聞き取り>");
}

TEST(VoiceFixRecords, Json) {
  EXPECT_EQ(decodeJson<Slot>(R"({"surface":"公園","options":["講演","好演"]})"),
            (Slot{"公園", {"講演", "好演"}}));
  // Both fields of a slot are required, though the list of options may be empty.
  EXPECT_FALSE(decodeJson<Slot>(R"({"surface":"公園"})"));
  EXPECT_FALSE(decodeJson<Slot>(R"({"options":[]})"));

  EXPECT_EQ(decodeJson<Edit>(R"({"from":"公園","to":"講演"})"), (Edit{"公園", "講演", {}}));
  EXPECT_EQ(decodeJson<Edit>(R"({"from":"公園","to":"講演","kind":"same"})"),
            (Edit{"公園", "講演", "same"}));
  EXPECT_FALSE(decodeJson<Edit>(R"({"from":"公園"})"));
  EXPECT_FALSE(decodeJson<Edit>(R"({"to":"講演","kind":"near"})"));
  // An absent kind is left out of the output instead of being written as null.
  EXPECT_EQ(encodeJson(Edit{"a", "b", {}}), R"({"from":"a","to":"b"})");
  for (const Edit& edit : {Edit{"a", "b", {}}, Edit{"振る", "降る", "near"}}) {
    EXPECT_EQ(decodeJson<Edit>(encodeJson(edit).value_or("")), edit);
  }
  const Slot slot{"s", {}};
  EXPECT_EQ(decodeJson<Slot>(encodeJson(slot).value_or("")), slot);
}

TEST(VoiceFixPrompt, InstructionTexts) {
  EXPECT_TRUE(VoiceFix::referenceRule.starts_with("【参考の扱い】\n"));
  EXPECT_EQ(VoiceFix::version, "f1");
  // In each text the rules heading has to come before the shared reference rule.
  for (std::string_view text :
       {VoiceFix::editsInstructions, VoiceFix::editsKindInstructions, VoiceFix::pickInstructions}) {
    const std::size_t rules = text.find("\n決まり:\n");
    const std::size_t reference = text.find(VoiceFix::referenceRule);
    ASSERT_NE(rules, std::string_view::npos);
    ASSERT_NE(reference, std::string_view::npos);
    EXPECT_LT(rules, reference);
  }
  // The two edit texts differ here: one refers to the list of similar sounds and the other does
  // not mention it.
  EXPECT_NE(VoiceFix::editsInstructions.find("「<音の近い語>」"), std::string_view::npos);
  EXPECT_EQ(VoiceFix::editsKindInstructions.find("<音の近い語>"), std::string_view::npos);
}

// The examples of both edit texts are written in the edits message's own form: five each, two
// of them answered with the empty table.
TEST(VoiceFixPrompt, InstructionExamplesUseTheMessageForm) {
  for (std::string_view text : {VoiceFix::editsInstructions, VoiceFix::editsKindInstructions}) {
    const std::string_view marker = "\n例:\n";
    const std::size_t at = text.find(marker);
    // The position is used in substr just below, so a missing marker has to stop the test here.
    ASSERT_NE(at, std::string_view::npos);
    const std::vector<std::string> all = split(text.substr(at + marker.size()), "\n");
    int examples = 0;
    int empty = 0;
    std::string before;
    std::string heard;
    for (const std::string& line : all) {
      // An example is an optional line with the preceding text, then the heard line, then the
      // answer. Both values are carried from line to line, and heard must still be set when the
      // answer is checked.
      if (line.starts_with("<前の文>")) {
        before = between(line, "<前の文>", "</前の文>");
        continue;
      }
      if (line.starts_with("<聞き取り>")) {
        heard = between(line, "<聞き取り>", "</聞き取り>");
        const std::string message =
            VoiceFix::editsPrompt(heard, FixContext{before, "", "", {}}, {});
        const std::string expected =
            before.empty() ? line : "<前の文>" + before + "</前の文>\n" + line;
        EXPECT_EQ(message, expected);
        // Without this reset, a following example that has no preceding text would be compared
        // with the one from this example.
        before.clear();
        ++examples;
        continue;
      }
      empty += line == "（空の表）" ? 1 : 0;
      // Each example edit passes the vetting at `near` against its heard line. The readings
      // (MeCab): 公園 and 講演 こうえん, 振る and 降る ふる, 言って and 行って いって, 創始 そうし
      // and 送信 そうしん, 生徒 せいと and 精度 せいど.
      if (line != "（空の表）") {
        for (const std::string& row : split(line, "、")) {
          // A row has the form from → to, optionally followed by ・ and a kind. The kind is cut off
          // first, so both instruction texts go through the same check.
          const std::vector<std::string> sides = split(split(row, " ・ ")[0], " → ");
          // The second side is read right after this, so a row without an arrow has to stop the
          // test.
          ASSERT_EQ(sides.size(), 2U) << row;
          EXPECT_EQ(
              VoiceFix::reject({sides[0], sides[1], {}}, heard, {}, VoiceFix::Strictness::near),
              std::nullopt)
              << row;
        }
      }
      EXPECT_NE(line.find(line == "（空の表）" ? "（" : " → "), std::string::npos) << line;
    }
    EXPECT_EQ(examples, 5);
    EXPECT_EQ(empty, 2);
  }
}

} // namespace
} // namespace tessel
