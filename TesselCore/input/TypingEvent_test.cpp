/*
 * Feeds the constructor one item more than each limit allows, using multi-scalar emoji at the cut
 * points to show that limits count whole characters, then checks the prediction mark test.
 */
#include "TesselCore/input/TypingEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

TEST(TypingEvent, KeepsBoundedContextAndShownTexts) {
  std::string left = "🇯🇵"; // one character of two scalars, cut whole
  for (int index = 0; index < 60; ++index) {
    left += "あ";
  }
  std::string right;
  for (int index = 0; index < 20; ++index) {
    right += "い";
  }
  right += "👍🏽";
  std::vector<std::string> shown;
  for (int index = 0; index < 13; ++index) {
    shown.push_back(std::to_string(index));
  }
  const TypingEvent event("あ", "亜", left, right, Moment{1}, TypingEvent::Source::aiPlaced, shown);
  // Of 61 characters the flag is the farthest from the word, so it alone goes, with both its
  // scalars.
  EXPECT_EQ(event.left, left.substr(std::string("🇯🇵").size()));
  // On this side the farthest is the last, the 21st, an emoji with a skin tone.
  EXPECT_EQ(event.right, right.substr(0, right.size() - std::string("👍🏽").size()));
  EXPECT_EQ(event.shown.size(), 12u);
  EXPECT_EQ(event.shown.back(), "11");
  EXPECT_FALSE(event.undone);

  const TypingEvent shortOne("か", "下", "前", "後", Moment{2}, TypingEvent::Source::typed, {});
  EXPECT_EQ(shortOne.left, "前");
  EXPECT_EQ(shortOne.right, "後");
}

TEST(TypingEvent, PredictionReadingsBeginWithTheArrow) {
  EXPECT_TRUE(TypingEvent::isPredictionReading("→今日"));
  // The arrow marks a prediction only at the very start.
  EXPECT_FALSE(TypingEvent::isPredictionReading("きょう→"));
  EXPECT_FALSE(TypingEvent::isPredictionReading(""));
  // An arrow carrying a combining mark is another character.
  EXPECT_FALSE(TypingEvent::isPredictionReading("→\u0338今日"));
}

} // namespace
} // namespace tessel
