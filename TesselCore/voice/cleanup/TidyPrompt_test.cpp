/*
 * Pins the exact messages that the builder writes, then tests the instruction text against the
 * code that goes with it. The worked examples are parsed back into transcript and hints, rebuilt
 * with the builder and judged by the guard. A change to the message format, the examples or the
 * guard's limits can therefore fail here.
 */
#include "TesselCore/voice/cleanup/TidyPrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/testing/TaggedLines.h"
#include "TesselCore/voice/cleanup/TidyGuard.h"

namespace tessel {
namespace {

using test::between;
using test::split;
using TidyPrompt::Context;
using Hints = std::vector<NameHints::Hint>;

TEST(TidyPrompt, HeardBlockAloneWithoutHintsOrContext) {
  EXPECT_EQ(TidyPrompt::prompt("えーと明日", {}, std::nullopt), "<聞き取り>えーと明日</聞き取り>");
  EXPECT_EQ(TidyPrompt::prompt("", {}, std::nullopt), "<聞き取り></聞き取り>");
  // Heard text is neither escaped nor trimmed.
  EXPECT_EQ(TidyPrompt::prompt(" a<b>\nc ", {}, std::nullopt), "<聞き取り> a<b>\nc </聞き取り>");
}

TEST(TidyPrompt, BlocksInOrderWithHintsUnescaped) {
  // The repeated pair shows that duplicates are kept, and the last pair that hints keep their
  // angle brackets, while the context's line feed and brackets are replaced.
  const Hints hints{{"ほーむぽっどみに", "HomePod mini"},
                    {"こうえん", "高円"},
                    {"こうえん", "高円"},
                    {"<a>", "b>c"}};
  EXPECT_EQ(TidyPrompt::prompt("きく", hints, Context{"前\nの<文>", "後ろ"}),
            "<名前の候補>ほーむぽっどみに=HomePod mini、こうえん=高円、こうえん=高円、<a>=b>c"
            "</名前の候補>\n"
            "<前の文>前 の＜文＞</前の文>\n"
            "<後ろの文>後ろ</後ろの文>\n"
            "<聞き取り>きく</聞き取り>");
}

TEST(TidyPrompt, EmptyOrBlankContextAddsNothing) {
  // The lone line feed becomes a space when escaped and is then trimmed, so its block is empty and
  // left out.
  for (const Context& context : {Context{}, Context{" 　\t", "\n"}, Context{"", " "}}) {
    EXPECT_EQ(TidyPrompt::prompt("x", {}, context), "<聞き取り>x</聞き取り>");
  }
  EXPECT_EQ(TidyPrompt::prompt("x", {}, Context{"", "後"}),
            "<後ろの文>後</後ろの文>\n<聞き取り>x</聞き取り>");
}

TEST(TidyPrompt, ContextIsCutBeforeEscapingAndTrimming) {
  std::string before;
  // The last 120 of the 300 characters are exactly the 新 ones, so a single 古 in the result means a
  // cut at the wrong place. Below, the first 40 are likewise the 先 ones.
  for (int i = 0; i < 300; ++i) {
    before += i < 180 ? "古" : "新";
  }
  std::string after;
  for (int i = 0; i < 100; ++i) {
    after += i < 40 ? "先" : "後";
  }
  const Context cut = Context{before, after}.trimmed();
  EXPECT_EQ(graphemeCount(cut.before), 120U);
  EXPECT_EQ(cut.before.find("古"), std::string::npos);
  EXPECT_EQ(graphemeCount(cut.after), 40U);
  EXPECT_EQ(cut.after.find("後"), std::string::npos);

  // A space at the cut edge is trimmed after cutting, leaving fewer characters.
  const Context spaced = Context{"ab " + std::string(119, 'x'), std::string(39, 'y') + "\nz"};
  // The last 120 of 122 characters are a space and 119 x; the first 40 of 41 are 39 y and the line
  // feed, which escaping makes a space. Trimming leaves 119 and 39.
  EXPECT_EQ(spaced.trimmed(), (Context{std::string(119, 'x'), std::string(39, 'y')}));
  EXPECT_TRUE(Context{}.isEmpty());
  EXPECT_FALSE((Context{"", "a"}).isEmpty());
}

TEST(TidyPrompt, InstructionSectionsInOrder) {
  const std::vector<std::string_view> headings{"【いちばん大事なこと】",
                                               "【<聞き取り>の扱い】",
                                               "【<名前の候補>の扱い】",
                                               "【消すもの】",
                                               "【消さないもの（意味のある言葉）】",
                                               "【そのほかに直すこと】",
                                               "【変えてはいけないこと】",
                                               "【出力】",
                                               "【例】"};
  std::size_t from = 0;
  // Each search starts beyond the start of the heading just found, so a heading out of order is
  // not found. The line feeds around it keep a mention within a sentence from counting.
  for (std::string_view heading : headings) {
    const std::size_t at =
        TidyPrompt::instructions.find("\n\n" + std::string(heading) + "\n", from);
    ASSERT_NE(at, std::string_view::npos) << heading;
    from = at + heading.size();
  }
  EXPECT_EQ(TidyPrompt::contextInstructions.substr(0, 1), "\n");
  EXPECT_NE(TidyPrompt::contextInstructions.find("\n【<前の文>・<後ろの文>の扱い】\n"),
            std::string_view::npos);
}

// Each worked example is written in the builder's own form, and its answer passes the guard.
TEST(TidyPrompt, WorkedExamplesMatchTheBuilderAndPassTheGuard) {
  const std::string_view marker = "\n【例】\n";
  const std::size_t at = TidyPrompt::instructions.find(marker);
  ASSERT_NE(at, std::string_view::npos);
  // Everything after the marker is read as examples, so this section has to stay the last one,
  // with a blank line between examples and none inside them.
  const std::vector<std::string> examples =
      split(TidyPrompt::instructions.substr(at + marker.size()), "\n\n");
  // Adding or removing an example means changing this count, and the count of those with names at
  // the end.
  ASSERT_EQ(examples.size(), 20U);
  int withNames = 0;
  for (const std::string& example : examples) {
    const std::vector<std::string> lines = split(example, "\n");
    // Two lines are transcript and answer; a third, in front, holds the names.
    ASSERT_TRUE(lines.size() == 2 || lines.size() == 3) << example;
    Hints hints;
    if (lines.size() == 3) {
      ++withNames;
      // Undoes the builder's hint list, so a name in an example cannot itself contain 、 or =.
      for (const std::string& pair :
           split(between(lines[0], "<名前の候補>", "</名前の候補>"), "、")) {
        const std::vector<std::string> parts = split(pair, "=");
        ASSERT_EQ(parts.size(), 2U) << pair;
        hints.push_back({parts[0], parts[1]});
      }
    }
    const std::string& heardLine = lines[lines.size() - 2];
    const std::string heard = between(heardLine, "<聞き取り>", "</聞き取り>");
    // Drops the answer and the line feed before it, which leaves what the builder should write.
    const std::string message = example.substr(0, example.size() - lines.back().size() - 1);
    EXPECT_EQ(TidyPrompt::prompt(heard, hints, std::nullopt), message);
    const TidyGuard::Verdict verdict = TidyGuard::check(heard, lines.back());
    // An example may also show a transcript that needs no change, for which the guard answers
    // same.
    EXPECT_TRUE(verdict == TidyGuard::Verdict::accept(lines.back()) ||
                verdict == TidyGuard::Verdict::same())
        << heard << " -> " << lines.back() << ": " << verdict.text;
  }
  EXPECT_EQ(withNames, 1);
}

} // namespace
} // namespace tessel
