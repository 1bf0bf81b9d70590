#include "TesselCore/words/Kaomoji.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

using Texts = std::vector<std::string>;

TEST(Kaomoji, Candidates) {
  EXPECT_EQ(Kaomoji::candidates("かおもじ"), Kaomoji::candidates("かお"));
  EXPECT_EQ(Kaomoji::candidates("かお").size(), 15u);
  EXPECT_EQ(Kaomoji::candidates("にこにこ"), Kaomoji::candidates("にこ"));
  EXPECT_EQ(Kaomoji::candidates("えーん"), Kaomoji::candidates("なき"));
  EXPECT_EQ(Kaomoji::candidates("にこにこにこ"), Texts{});
  EXPECT_EQ(Kaomoji::candidates("ニコ"), Texts{});
  EXPECT_EQ(Kaomoji::candidates("ぺこり"), (Texts{"m(_ _)m", "<(_ _)>", "(._.)"}));
  // Look-alikes are the scalars listed: ´ U+00B4, ・ U+30FB, ω U+03C9 and an ASCII grave accent.
  EXPECT_EQ(Kaomoji::candidates("しょぼん").front(), "(\u00B4\u30FB\u03C9\u30FB\u0060)");
  EXPECT_EQ(Kaomoji::candidates("びっくり")[1], "\u03A3(\uFF9F\u0434\uFF9F)");
}

} // namespace
} // namespace tessel
