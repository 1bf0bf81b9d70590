/*
 * Pins down which texts open a composition and the exact list each symbol offers. The order is
 * compared as well as the content, so reordering the table behind these functions fails here.
 */
#include "TesselCore/words/SymbolWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

using Texts = std::vector<std::string>;

TEST(SymbolWords, Composes) {
  for (const char* symbol : {"¥", "○", "☆", "\\", "\"", "〜", "…", "+"}) {
    EXPECT_TRUE(SymbolWords::composes(symbol)) << symbol;
  }
  // A symbol's variant does not compose, nor does the empty text, a plain letter or a doubled
  // symbol: the whole text must match.
  for (const char* text : {"￥", "円", "●", "～", "", "¥¥", "a"}) {
    EXPECT_FALSE(SymbolWords::composes(text)) << text;
  }
}

TEST(SymbolWords, Candidates) {
  const Texts shapes = {"○", "●", "■", "□", "◎", "△", "▲", "▽", "▼", "◇", "◆", "☆", "★"};
  const Texts circledNumbers = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩"};
  Texts circle = shapes;
  circle.insert(circle.end(), circledNumbers.begin(), circledNumbers.end());
  EXPECT_EQ(SymbolWords::candidates("○"), circle);
  // 13 shapes plus 10 circled numbers make 23.
  EXPECT_EQ(SymbolWords::candidates("○").size(), 23u);

  // The star moves itself and its filled form to the front, and its list ends without the circled
  // numbers.
  const Texts star = {"☆", "★", "○", "●", "■", "□", "◎", "△", "▲", "▽", "▼", "◇", "◆"};
  EXPECT_EQ(SymbolWords::candidates("☆"), star);

  EXPECT_EQ(SymbolWords::candidates("¥"), (Texts{"¥", "\uFFE5", "円", "$", "€", "£", "₩"}));
  EXPECT_EQ(SymbolWords::candidates("+"), (Texts{"+", "＋", "\u2212", "±", "×", "÷"}));
  // × is offered for + and still has a list of its own.
  EXPECT_EQ(SymbolWords::candidates("×"), (Texts{"×", "＊", "✕", "x"}));
  EXPECT_EQ(SymbolWords::candidates("・"), (Texts{"・", "\uFF65", "…", "‥"}));
  EXPECT_EQ(SymbolWords::candidates("\u301C"), (Texts{"\u301C", "\uFF5E", "\u30FC"}));
  EXPECT_EQ(SymbolWords::candidates("\\"), (Texts{"\\", "\uFF3C"}));
  EXPECT_EQ(SymbolWords::candidates("「").size(), 15u);
  EXPECT_EQ(SymbolWords::candidates("円"), Texts{});
}

} // namespace
} // namespace tessel
