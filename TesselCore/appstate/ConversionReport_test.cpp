/*
 * Checks the report's limits, its learnable pair and its exact JSON text. Tables of cases drive
 * the sending and learning rules, and one fixed id lets the body be compared as a whole string.
 * Some limits are tested with characters made of several scalars, so that counting bytes or
 * scalars instead of graphemes would fail.
 */
#include "TesselCore/appstate/ConversionReport.h"

#include <gtest/gtest.h>

#include <string>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Json.h"
#include "TesselCore/testing/Repeated.h"

namespace tessel {
namespace {

using test::repeated;

// The bytes whose upper-case text form the payload test expects in "id".
const Uuid reportId{{0xE6, 0x21, 0xE1, 0xF8, 0xC3, 0x6C, 0x49, 0x5A, 0x93, 0xFC, 0x0C, 0x24, 0x7A,
                     0x3E, 0x6E, 0x5F}};

TEST(ConversionReport, KeepsTheFirst50Characters) {
  const std::string sixty = repeated("か\u3099", 60); // clusters of two scalars each
  const ConversionReport report(sixty, "漢字");
  EXPECT_EQ(report.reading, repeated("か\u3099", 50));
  EXPECT_EQ(report.wanted, "漢字");
  EXPECT_TRUE(report.canSend());
  // Each family is five scalars, two of them joiners, but one grapheme, so 50 whole families must
  // survive and none may be cut inside.
  EXPECT_EQ(ConversionReport::clamp(repeated("👨‍👩‍👧", 51)),
            repeated("👨‍👩‍👧", 50));
  EXPECT_EQ(ConversionReport::clamp(""), "");
}

TEST(ConversionReport, CanSendNeedsTwoNonBlankTextsWithinTheLimit) {
  const struct {
    std::string reading;
    std::string wanted;
    bool canSend;
  } cases[] = {
      {"かな", "仮名", true},
      {"  かな\n", "\t仮名 ", true},
      {"   ", "仮名", false},
      {"かな", "\n\r\n", false},
      {"", "仮名", false},
      {"かな", "\u3000", false}, // ideographic space is white space
      {repeated("あ", 50), "仮名", true},
      {repeated("あ", 51), "仮名", false}, // made longer after construction
      {"かな", repeated("字", 51), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading + "/" + c.wanted);
    // The fields are set directly because the constructor would clamp the 51-character texts to 50
    // and make them sendable.
    ConversionReport report;
    report.reading = c.reading;
    report.wanted = c.wanted;
    EXPECT_EQ(report.canSend(), c.canSend);
    if (!c.canSend) {
      EXPECT_EQ(report.payload("1.0", "26", "phone", reportId), std::nullopt);
    }
  }
}

TEST(ConversionReport, LearnablePairs) {
  using Learnable = ConversionReport::Learnable;
  const struct {
    std::string reading;
    std::string wanted;
    std::optional<Learnable> pair;
  } cases[] = {
      {"カタカナ", "片仮名", Learnable{"かたかな", "片仮名"}},
      {"か た", "肩", Learnable{"かた", "肩"}},
      {" らーめん\n", " 拉麺 ", Learnable{"らーめん", "拉麺"}},
      {"かな", "かな", std::nullopt},
      {"カナ", "かな", std::nullopt},     // equal after folding
      {"か\u3099", "が", std::nullopt},   // canonically equal
      {"か\u3000た", "肩", std::nullopt}, // only U+0020 is removed
      {"東京", "東京都", std::nullopt},   // kanji in the reading
      {"tokyo", "東京", std::nullopt},
      {"とうきょう・えき", "東京駅", std::nullopt}, // the middle dot is not hiragana
      {repeated("あ", 21), "長い", std::nullopt},
      {repeated("あ", 20), "長い", Learnable{repeated("あ", 20), "長い"}},
      {"あ", repeated("字", 21), std::nullopt},
      {"   ", "字", std::nullopt},
      {"あ", "  ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading + "/" + c.wanted);
    // The constructor's limit of 50 leaves the 21-character texts whole, so it is learnable() that
    // turns them down.
    EXPECT_EQ(ConversionReport(c.reading, c.wanted).learnable(), c.pair);
  }
}

TEST(ConversionReport, PayloadHoldsSevenSortedKeys) {
  const ConversionReport report("  とうきょう\n", " 東京 ");
  // The limit of 40 keeps the 30 letters and the first 10 emoji. Each emoji is a thumb and a skin
  // tone, two scalars counted as one character.
  const std::string app = repeated("a", 30) + repeated("👍🏽", 20); // 50 characters
  const auto payload = report.payload(app, "Debian 12", "desktop", reportId);
  ASSERT_TRUE(payload);
  const std::string expected =
      R"({"app":")" + repeated("a", 30) + repeated("👍🏽", 10) +
      R"(","device":"desktop","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
      R"("os":"Debian 12","reading":"とうきょう","v":2,"wanted":"東京"})";
  EXPECT_EQ(toString(*payload), expected);
}

} // namespace
} // namespace tessel
