/*
 * Runs tables of short utterances through cue detection, the extraction of repaired words and the
 * filler rules. A failed expectation prints its input, so the row that broke can be found at once.
 */
#include "TesselCore/voice/cleanup/CorrectionCues.h"

#include <gtest/gtest.h>

namespace tessel::TidyGuard {
namespace {

TEST(CorrectionCues, FindsSelfCorrections) {
  const struct {
    const char* text;
    bool cue;
  } cases[] = {
      {"3時いや 4時", true},      {"明日いや\u3000明後日", true}, // P4: a kanji on both sides
      {"あいや\u3000よ", false},  {"あ、違う", true},
      {"あ、明日は違う日", true}, {"あ、明日", false},
      {"3じゃなかった 5", true},  {"10じゃない12", true},
      {"3じゃないと 4", true},    {"明日は晴れ", false},
      {"訂正します", true},       {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hasCorrectionCue(c.text), c.cue) << c.text;
  }
}

// 違う、4 gives nothing because one character is too short, and Slack is left out as a Latin word
// that is no model name, while iPhone15 is kept whole. The full-width ４時 comes back as 4時 because
// the text is normalised first.
TEST(CorrectionCues, RepairedWordsAfterEachCue) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"3時、あ違う、4時", {"4時"}},
      {"明日、いや、明後日に", {"明後日"}},
      {"いや、メールで", {}},
      {"違う、Slack", {}},
      {"違う、iPhone15", {"iPhone15"}},
      {"A320じゃなくて、A321で", {"A321"}},
      {"違う、4", {}},
      {"訂正", {}},
      {"３時じゃなくて４時", {"4時"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(correctedWords(c.text), c.words) << c.text;
  }
  // Offset 99 lies far past the three units of the text, which must give no word.
  EXPECT_EQ(repairedWord(99, "abc"), std::nullopt);
}

TEST(CorrectionCues, FillerRules) {
  const struct {
    const char* text;
    const char* stripped;
  } cases[] = {
      {"これこれって", "これって"},     {"えーと、明日", "明日"},
      {"あのー明日", "明日"},           {"議題はですね、予算です", "議題は予算です"},
      {"議題はですね", "議題はですね"}, {"あ 明日", "明日"},
      {"な なにか", "なにか"},          {"そうですね、明日", "明日"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(applyFillerRules(c.text), c.stripped) << c.text;
  }
  EXPECT_EQ(fillerRules().size(), 9u);
}

} // namespace
} // namespace tessel::TidyGuard
