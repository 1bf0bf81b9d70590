/*
 * Checks the order of the list, the counting, the limit, the filling of the top row and the JSON
 * form. The counts are private, so the tests read them from the written JSON. Each test starts
 * from a fresh record and builds its state by recording emoji in a set order.
 */
#include "TesselCore/emoji/EmojiRecents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/Json.h"

namespace tessel {
namespace {

using List = std::vector<std::string>;

// The stored count of an emoji, read from the record's JSON form.
std::int64_t countOf(const EmojiRecents& recents, const std::string& emoji) {
  const auto json = JsonValue<EmojiRecents>::write(recents);
  const auto& counts = json.at("counts");
  // The lookup uses the string as given, so it finds a count only if that string is already the
  // NFC key.
  return counts.contains(emoji) ? counts.at(emoji).get<std::int64_t>() : 0;
}

TEST(EmojiRecents, RecordMovesToTheFrontAndCounts) {
  EmojiRecents recents;
  recents.record("😀");
  recents.record("🎉");
  recents.record("😀");
  recents.record("😀");
  recents.record("🐶");
  recents.record("🍎");
  EXPECT_EQ(recents.items, (List{"🍎", "🐶", "😀", "🎉"}));
  EXPECT_EQ(countOf(recents, "😀"), 3);
  // Recorded three times, it leads the frequent row although others came later.
  EXPECT_EQ(recents.top(1), (List{"😀"}));
}

TEST(EmojiRecents, TheOldestFallsOffWithItsCount) {
  EmojiRecents recents;
  const std::string oldest = "\U0001F600";
  recents.record(oldest);
  recents.record(oldest);
  for (char32_t offset = 1; offset <= 40; ++offset) {
    // 40 further emoji: U+1F601 onwards.
    std::string emoji = "\xF0\x9F\x98";
    // U+1F600 ends in byte 0x80, so offset 1 gives 0x81 and offset 40 gives 0xA8, still a valid
    // last byte.
    emoji += static_cast<char>(0x80 + offset);
    recents.record(emoji);
  }
  EXPECT_EQ(recents.items.size(), EmojiRecents::limit);
  EXPECT_EQ(std::ranges::count(recents.items, oldest), 0);
  EXPECT_EQ(countOf(recents, oldest), 0);
  // The count was 2 before the emoji fell off. Starting again at 1, not 3, shows that it was
  // really removed.
  recents.record(oldest);
  EXPECT_EQ(countOf(recents, oldest), 1);
}

TEST(EmojiRecents, TopFillsFromRecentsThenTheStarterRow) {
  EXPECT_EQ(EmojiRecents().top(5), (List{"😊", "😂", "👍", "🙏", "❤\uFE0F"}));

  EmojiRecents recents;
  recents.record("😂");
  recents.record("🐶");
  // Both counts are 1, so neither emoji is frequent and the recent order decides. The starter row
  // then skips 😂, which is already taken.
  EXPECT_EQ(recents.top(5), (List{"🐶", "😂", "😊", "👍", "🙏"}));
  // Fewer only when every candidate is taken: 2 recents and 24 starters, one of them repeated.
  EXPECT_EQ(recents.top(100).size(), 25u);
  EXPECT_TRUE(recents.top(0).empty());
  EXPECT_TRUE(recents.top(-3).empty());
}

TEST(EmojiRecents, EqualCountsKeepTheMoreRecentFirst) {
  EmojiRecents recents;
  for (int time = 0; time < 5; ++time) {
    recents.record("🐶");
  }
  for (int time = 0; time < 5; ++time) {
    recents.record("🍎");
  }
  for (int time = 0; time < 6; ++time) {
    recents.record("🎉");
  }
  recents.record("😀");
  // The counts are 6, 5, 5 and 1. 🍎 precedes 🐶 because it was recorded later, and 😀 comes last
  // although it is the most recent, as only counts above 2 lead the row.
  EXPECT_EQ(recents.top(4), (List{"🎉", "🍎", "🐶", "😀"}));
}

TEST(EmojiRecents, JsonNeedsBothMembers) {
  EmojiRecents recents;
  recents.record("😀");
  const auto text = encodeJson(recents);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJson<EmojiRecents>(*text), recents);
  EXPECT_FALSE(decodeJson<EmojiRecents>(R"({"items": ["😀"]})"));
  EXPECT_FALSE(decodeJson<EmojiRecents>(R"({"counts": {}})"));
  // A count of the wrong type fails the whole record, not just that entry.
  EXPECT_FALSE(decodeJson<EmojiRecents>(R"({"items": ["😀"], "counts": {"😀": "1"}})"));
}

} // namespace
} // namespace tessel
