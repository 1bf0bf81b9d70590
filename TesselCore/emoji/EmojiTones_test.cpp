/*
 * Covers choosing and applying tones, their stored JSON, and the joining of favourites with
 * recents. An in-memory suite holds the preferences, which lets a test plant bytes that choosing a
 * tone would not write.
 */
#include "TesselCore/emoji/EmojiTones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/emoji/EmojiFirstSection.h"

namespace tessel {
namespace {

using List = std::vector<std::string>;

TEST(EmojiTones, ChooseThenApply) {
  EmojiTones tones;
  tones.choose("👍🏽", "👍");
  EXPECT_EQ(tones.apply("👍"), "👍🏽");
  tones.choose("👍", "👍");
  EXPECT_EQ(tones.apply("👍"), "👍");

  // The base's U+FE0F does not matter for the choice.
  tones.choose("🖐🏿", "🖐\uFE0F");
  EXPECT_EQ(tones.apply("\U0001F590"), "🖐🏿");
  EXPECT_EQ(tones.apply("🖐\uFE0F"), "🖐🏿");
  // A form that is not one of the base's tones clears the choice.
  tones.choose("👋🏿", "🖐\uFE0F");
  EXPECT_EQ(tones.apply("🖐\uFE0F"), "🖐\uFE0F");
}

TEST(EmojiTones, StrayEntriesAreNotApplied) {
  MemorySuite suite;
  // Choosing would store neither pair: 😀 has no toned forms, and 👋🏽 belongs to another base.
  suite.set(EmojiTones::key, toBytes(R"({"chosen": {"😀": "😀🏽", "👍": "👋🏽"}})"));
  const auto tones = EmojiTones::load(&suite);
  EXPECT_EQ(tones.apply("😀"), "😀");
  EXPECT_EQ(tones.apply("👍"), "👍");
}

TEST(EmojiTones, LoadAndSave) {
  MemorySuite suite;
  EXPECT_EQ(EmojiTones::load(&suite), EmojiTones());
  EXPECT_EQ(EmojiTones::load(nullptr), EmojiTones());
  EmojiTones tones;
  tones.choose("👍🏻", "👍");
  ASSERT_TRUE(tones.save(&suite));
  // Pins the exact stored text, including the absence of spaces.
  EXPECT_EQ(toString(*suite.bytes(EmojiTones::key)), R"({"chosen":{"👍":"👍🏻"}})");
  EXPECT_EQ(EmojiTones::load(&suite), tones);
  EXPECT_FALSE(tones.save(nullptr));
  // Replaces the good record with one whose value is a number, so the load must give an empty
  // record rather than the earlier choice.
  suite.set(EmojiTones::key, toBytes(R"({"chosen": {"👍": 3}})"));
  EXPECT_EQ(EmojiTones::load(&suite), EmojiTones());
}

TEST(EmojiFirstSection, FavouritesThenRecentsOfOtherKeys) {
  EXPECT_EQ(EmojiFirstSection::list({"👍"}, {"👍🏿", "😀"}), (List{"👍", "😀"}));
  // The bare U+2764 shares the favourite's key and is dropped, while the repeated 😀 stays.
  EXPECT_EQ(EmojiFirstSection::list({"❤\uFE0F"}, {"\u2764", "😀", "😀"}),
            (List{"❤\uFE0F", "😀", "😀"}));
  EXPECT_EQ(EmojiFirstSection::list({}, {"😀", "👍", "😀"}), (List{"😀", "👍", "😀"}));
}

} // namespace
} // namespace tessel
