/*
 * Exercises the favourites list through its public functions, with a memory suite in place of
 * stored preferences. The list tests use single letters where only positions matter, and generated
 * emoji where the limit does. Storage is checked in both directions, including records that do not
 * decode.
 */
#include "TesselCore/emoji/EmojiFavorites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/MemorySuite.h"

namespace tessel {
namespace {

using List = std::vector<std::string>;

// n distinct emoji: U+1F400 onwards.
List distinctEmoji(std::size_t count) {
  // The count may be at most 64: the last byte runs from 0x80, and past 0xBF it would no longer
  // continue a UTF-8 sequence.
  List list;
  for (std::size_t index = 0; index < count; ++index) {
    std::string emoji = "\xF0\x9F\x90";
    emoji += static_cast<char>(0x80 + index);
    list.push_back(emoji);
  }
  return list;
}

// 45 distinct emoji are cut to the first 40. In the short list the repeats go, and the toned thumb
// stays because it is a different text.
TEST(EmojiFavorites, CleanedOnCreation) {
  const auto many = distinctEmoji(45);
  EXPECT_EQ(EmojiFavorites(many).items, List(many.begin(), many.begin() + 40));
  EXPECT_EQ(EmojiFavorites({"👍", "😀", "👍", "👍🏽", "😀"}).items, (List{"👍", "😀", "👍🏽"}));
}

TEST(EmojiFavorites, ToggleAddsUntilFull) {
  EmojiFavorites favorites;
  EXPECT_TRUE(favorites.toggle("👍"));
  EXPECT_TRUE(favorites.contains("👍"));
  // No folding of tone or U+FE0F.
  EXPECT_FALSE(favorites.contains("👍🏽"));
  EXPECT_FALSE(favorites.toggle("👍"));
  EXPECT_TRUE(favorites.items.empty());

  EmojiFavorites full(distinctEmoji(40));
  ASSERT_TRUE(full.isFull());
  // False has two meanings for toggle: here the list is full and stays as it was, further down an
  // entry was removed.
  EXPECT_FALSE(full.toggle("😀"));
  EXPECT_EQ(full.items, distinctEmoji(40));
  // A copy, not a reference: toggle erases the front entry, and a reference would then name its
  // successor.
  const auto first = full.items.front();
  EXPECT_FALSE(full.toggle(first));
  EXPECT_EQ(full.items.size(), 39u);
  EXPECT_FALSE(full.contains(first));
}

// Destinations count places in the list before the move: source 0 with destination 3 puts a in
// front of d, which is index 2 afterwards. A destination of 99 means the end.
TEST(EmojiFavorites, MoveLikeAListViewDrag) {
  const struct {
    std::set<std::size_t> source;
    std::size_t destination;
    List expected;
  } cases[] = {
      {{0}, 3, {"b", "c", "a", "d"}},
      {{3}, 0, {"d", "a", "b", "c"}},
      {{0, 2}, 4, {"b", "d", "a", "c"}},
      {{1}, 99, {"a", "c", "d", "b"}},
      {{}, 2, {"a", "b", "c", "d"}},
      // A source position outside the list changes nothing.
      {{1, 4}, 0, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    EmojiFavorites favorites({"a", "b", "c", "d"});
    favorites.move(c.source, c.destination);
    EXPECT_EQ(favorites.items, c.expected) << c.destination;
  }
}

TEST(EmojiFavorites, MoveItemClampsTheDestination) {
  EmojiFavorites favorites({"a", "b", "c", "d"});
  EXPECT_FALSE(favorites.moveItem("a", 0));
  // -5 is clamped to 0, where a already stands, so nothing changes and the result is false.
  EXPECT_FALSE(favorites.moveItem("a", -5));
  EXPECT_TRUE(favorites.moveItem("a", 99));
  EXPECT_EQ(favorites.items, (List{"b", "c", "d", "a"}));
  EXPECT_TRUE(favorites.moveItem("d", 0));
  EXPECT_EQ(favorites.items, (List{"d", "b", "c", "a"}));
  EXPECT_FALSE(favorites.moveItem("x", 1));
  // In an empty list the search fails first, so no range is clamped.
  EXPECT_FALSE(EmojiFavorites().moveItem("a", 0));
}

TEST(EmojiFavorites, LoadCleansAndSaveStoresJson) {
  MemorySuite suite;
  EXPECT_EQ(EmojiFavorites::load(&suite), EmojiFavorites());
  EXPECT_EQ(EmojiFavorites::load(nullptr), EmojiFavorites());

  EmojiFavorites fifty;
  // Set directly, past the constructor's limit, to show that the cut to 40 comes from loading, not
  // from saving.
  fifty.items = distinctEmoji(50);
  ASSERT_TRUE(fifty.save(&suite));
  EXPECT_EQ(EmojiFavorites::load(&suite).items, distinctEmoji(40));

  EmojiFavorites some({"👍", "😀"});
  ASSERT_TRUE(some.save(&suite));
  EXPECT_EQ(toString(*suite.bytes(EmojiFavorites::key)), R"({"items":["👍","😀"]})");
  EXPECT_EQ(EmojiFavorites::load(&suite), some);
  EXPECT_FALSE(some.save(nullptr));

  // Three ways to fail: the required field is missing, it has the wrong type, or the text is not
  // JSON. Each gives an empty list.
  for (const char* stored : {"{}", R"({"items": "👍"})", "not json"}) {
    suite.set(EmojiFavorites::key, toBytes(stored));
    EXPECT_EQ(EmojiFavorites::load(&suite), EmojiFavorites()) << stored;
  }
  suite.set(EmojiFavorites::key, R"({"items":["👍"]})"); // a string, not data
  EXPECT_EQ(EmojiFavorites::load(&suite), EmojiFavorites());
}

} // namespace
} // namespace tessel
