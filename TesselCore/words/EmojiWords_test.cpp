/*
 * Checks the table lookup, the emoji tests and the merging in pick through the public functions.
 * Emoji are written as scalars so that a selector or joiner shows in the source, because an
 * expected text with one differs from the same text without it.
 */
#include "TesselCore/words/EmojiWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

using Texts = std::vector<std::string>;

// Emoji used below, by their scalars.
constexpr const char* grinning = "\U0001F600";
constexpr const char* beaming = "\U0001F601";
constexpr const char* joy = "\U0001F602";
constexpr const char* cat = "\U0001F431";
// U+2764 has no Emoji_Presentation, so its selector is needed and clean must leave it.
constexpr const char* redHeart = "\u2764\uFE0F";

TEST(EmojiWords, TableRowsAreStoredWithTheirSelectorsAndSequences) {
  EXPECT_EQ(EmojiWords::tableEmoji("あめ"),
            (Texts{"\u2614\uFE0F", "\U0001F327\uFE0F", "\U0001F36C"}));
  EXPECT_EQ(EmojiWords::tableEmoji("くま"),
            (Texts{"\U0001F43B", "\U0001F9F8", "\U0001F43B\u200D\u2744\uFE0F"}));
  EXPECT_EQ(EmojiWords::tableEmoji("つかれた").back(), "\U0001F62E\u200D\U0001F4A8");
  EXPECT_EQ(EmojiWords::tableEmoji("おーけー").size(), 3u);
  // The whole reading has to match: a longer one that begins with あめ does not get that row.
  EXPECT_TRUE(EmojiWords::tableEmoji("あめだま").empty());
}

TEST(EmojiWords, CleanIsEmojiAndIsFace) {
  EXPECT_EQ(EmojiWords::clean(redHeart), redHeart);
  EXPECT_EQ(EmojiWords::clean(std::string(grinning) + "\uFE0F"), grinning);
  EXPECT_EQ(EmojiWords::clean(std::string(grinning) + "\uFE0F\uFE0F"),
            std::string(grinning) + "\uFE0F\uFE0F"); // only a selector after an emoji scalar
  // With no scalar before it, a lone selector is not a redundant one and stays.
  EXPECT_EQ(EmojiWords::clean("\uFE0F"), "\uFE0F");
  EXPECT_EQ(EmojiWords::clean(""), "");

  EXPECT_FALSE(EmojiWords::isEmoji("\u2764"));
  EXPECT_TRUE(EmojiWords::isEmoji(redHeart));
  EXPECT_TRUE(EmojiWords::isEmoji(std::string(cat) + grinning));
  // One character that is not an emoji is enough to fail the whole text.
  EXPECT_FALSE(EmojiWords::isEmoji(std::string(cat) + "ねこ"));
  EXPECT_FALSE(EmojiWords::isEmoji(""));

  EXPECT_TRUE(EmojiWords::isFace(grinning));
  // The only member of a range whose two ends are equal, so it fails if either bound becomes
  // exclusive.
  EXPECT_TRUE(EmojiWords::isFace("\U0001F9D0"));
  EXPECT_TRUE(EmojiWords::isFace("\u263A\uFE0F"));
  EXPECT_FALSE(EmojiWords::isFace(cat));
  EXPECT_FALSE(EmojiWords::isFace(""));
}

TEST(EmojiWords, Pick) {
  // 31 entries are one more than maxFoundForExtras, so none is offered unasked. The last one is
  // beaming, which keeps a chosen beaming on offer while a chosen joy, found nowhere, is dropped.
  Texts manyFound(31, cat);
  manyFound[30] = beaming;
  const struct {
    const char* name;
    std::string reading;
    Texts found;
    Texts chosen;
    Texts expected;
  } cases[] = {
      {"cats from the table", "ねこ", {}, {}, {"\U0001F431", "\U0001F408", "\U0001F63A"}},
      {"one row, one emoji", "にじ", {}, {}, {"\U0001F308"}},
      {"selectors cleaned only after emoji scalars",
       "あめ",
       {},
       {},
       {"\u2614", "\U0001F327\uFE0F", "\U0001F36C"}},
      {"a chosen emoji from the table comes first, once",
       "あめ",
       {},
       {"\U0001F36C"},
       {"\U0001F36C", "\u2614", "\U0001F327\uFE0F"}},
      {"a chosen emoji on offer nowhere is dropped", "にじ", {}, {cat}, {"\U0001F308"}},
      {"a chosen text that is not all emoji is ignored",
       "にじ",
       {},
       {"\U0001F308です"},
       {"\U0001F308"}},
      {"three faces found: the cat goes first",
       "ない",
       {grinning, beaming, joy, cat},
       {},
       {cat, grinning, beaming}},
      {"found emoji after the table's", "にじ", {cat, grinning}, {}, {"\U0001F308", cat, grinning}},
      {"more than 30 found: only chosen ones", "ない", manyFound, {beaming, joy}, {beaming}},
      {"more than 30 found and nothing chosen", "ない", manyFound, {}, {}},
      {"found selectors are cleaned before comparing",
       "ない",
       {std::string(grinning) + "\uFE0F"},
       {grinning},
       {grinning}},
  };
  // The case name is added to a failure, since all the cases share this one assertion.
  for (const auto& c : cases) {
    EXPECT_EQ(EmojiWords::pick(c.reading, c.found, c.chosen), c.expected) << c.name;
  }
}

} // namespace
} // namespace tessel
