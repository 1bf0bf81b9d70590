/*
 * Runs whole transcripts through the cleaning, with and without named steps, and compares the
 * final text. The main table also feeds the check of the match sites, so a row added there serves
 * both tests. The sound-alike rules are tested on their own as well.
 */
#include "TesselCore/voice/cleanup/FillerStrip.h"

#include <gtest/gtest.h>

#include "TesselCore/voice/cleanup/SiteCheck_test.h"

namespace tessel::FillerStrip {
namespace {

struct Case {
  const char* heard;
  const char* cleaned;
};

// Rows with equal sides guard against removing too much. 20 goes before 2026 because the longer
// number begins with it, but stays before 30. 百二十5 stays because 百 stands before the tens. えーと
// alone comes back as heard, since removing it would leave nothing.
const Case cleanings[] = {
    // "anywhere" takes 「えーと、」; "atStart" leaves it, since its 「えー」 is followed by
    // 「と」.
    {"えーと、明日は晴れ", "明日は晴れ"},
    {"あのー、今日は", "今日は"},
    {"あの人が来た", "あの人が来た"},
    {"あの、明日", "明日"},
    {"えと、あの、その、明日", "明日"},
    {"そうだね。えー、明日", "そうだね。明日"},
    {"あー、えっと明日", "明日"},
    {"ええと明日", "明日"},
    {"うんとね、明日は", "明日は"},
    {"うんと寒い", "うんと寒い"},
    {"3時に、あ、違う、4時に集合", "4時に集合"},
    {"5日、いや6日", "6日"},
    {"火曜日、違う、水曜日", "水曜日"},
    {"3000円、いや3500円です", "3500円です"},
    {"3個、違う、5個", "5個"},
    {"12、え、13日", "13日"},
    {"13日かなー、13日", "13日"},
    {"20 2026年", "2026年"},
    {"20 30", "20 30"},
    {"二十5", "25"},
    {"十 3", "13"},
    {"三十５", "35"},
    {"二十 25日", "25日"},
    {"百二十5", "百二十5"},
    {"えーと", "えーと"},
    {"  えーと  ", "  えーと  "},
    {"厚木で寝た", "厚着で寝た"},
    {"厚木に住む", "厚木に住む"},
    {"アイフォン15プロとアップルウォッチ", "iPhone 15 ProとApple Watch"},
    {"", ""},
    {" 明日は ", " 明日は "},
};

TEST(FillerStrip, RemovesFillersCorrectionsAndRepairsNumbers) {
  for (const auto& c : cleanings) {
    EXPECT_EQ(strip(c.heard), c.cleaned) << c.heard;
  }
}

// A site set that misses a match would make its rule silently skip that place, so the heard texts
// are searched for such gaps.
TEST(FillerStrip, SitesOfEveryRuleMissNothing) {
  std::vector<std::string> examples;
  for (const auto& c : cleanings) {
    examples.emplace_back(c.heard);
  }
  expectSitesMissNothing(sitedRules(), examples);
}

// Skipping one step shows that no other step does its work; an unknown name such as noSuchStep
// changes nothing.
TEST(FillerStrip, SkipSetLeavesOutNamedSteps) {
  const struct {
    const char* heard;
    std::set<std::string, std::less<>> skip;
    const char* cleaned;
  } cases[] = {
      // Both runs of the mixed-number repair are left out.
      {"二十5", {"mixedNumbers"}, "二十5"},
      // The second run repairs what the filler rules joined: 二十えーと5 → 二十5 → 25.
      {"二十えーと5", {}, "25"},
      {"二十えーと5", {"anywhere"}, "二十えーと5"},
      {"20 2026年", {"numberRestart"}, "20 2026年"},
      {"3時に、あ、違う、4時に", {"restate0"}, "3時に、あ、違う、4時に"},
      {"えーと、明日", {"anywhere"}, "えーと、明日"},
      {"アップル", {"brands"}, "アップル"},
      {"アイフォン", {"productNames"}, "アイフォン"},
      {"厚木で寝た", {"soundAlikes"}, "厚木で寝た"},
      {"厚木で寝た", {"noSuchStep"}, "厚着で寝た"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strip(c.heard, c.skip), c.cleaned) << c.heard;
  }
}

// えーと stays because the filler rules do not run here, and 厚木に stays because に is not among the
// endings that suggest clothes.
TEST(FillerStrip, SettleSoundAlikesOnlyAppliesSoundAlikeRules) {
  EXPECT_EQ(settleSoundAlikes("えーと、厚木をして"), "えーと、厚着をして");
  EXPECT_EQ(settleSoundAlikes("厚木に住む"), "厚木に住む");
}

} // namespace
} // namespace tessel::FillerStrip
