/*
 * Checks that both known readings give their full lists in order, and that a longer reading
 * beginning with まる gives nothing.
 */
#include "TesselCore/words/QuoteWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/words/SymbolWords.h"

namespace tessel {
namespace {

using Texts = std::vector<std::string>;

const Texts circled = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩"};

TEST(QuoteWords, Candidates) {
  EXPECT_EQ(QuoteWords::candidates("いんよう"),
            (Texts{"\u201C\u201D", "\u2018\u2019", "「」", "『』"}));
  EXPECT_EQ(QuoteWords::candidates("まる"), circled);
  EXPECT_EQ(QuoteWords::candidates("まるい"), Texts{});
  // Holds the source list to the same ten texts.
  EXPECT_EQ(SymbolWords::circledOneToTen(), circled);
}

} // namespace
} // namespace tessel
