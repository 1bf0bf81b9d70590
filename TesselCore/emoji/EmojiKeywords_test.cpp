#include "TesselCore/emoji/EmojiKeywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tessel {
namespace {

using Found = std::set<std::string>;
using Words = std::vector<std::string>;

TEST(EmojiKeywords, FoldsKeywordsAndQueries) {
  const EmojiKeywords index("🐱\tネコ|Cat\n🐶\tいぬ|DOG|ワンちゃん\n");
  ASSERT_EQ(index.rows().size(), 2u);
  EXPECT_EQ(index.rows()[0].emoji, "🐱");
  EXPECT_EQ(index.rows()[0].words, (Words{"ねこ", "cat"}));
  for (const char* query : {"ネコ", "ねこ", "CAT", "cat", "  ネコ\n", "ね", "a", "at"}) {
    EXPECT_EQ(index.search(query), Found{"🐱"}) << query;
  }
  EXPECT_EQ(index.search("わん"), Found{"🐶"});
  EXPECT_EQ(index.search("ｃａｔ"), Found{}); // width is not folded
  for (const char* query : {"", "   ", " \n\t", "cats"}) {
    EXPECT_EQ(index.search(query), Found{}) << query;
  }
}

TEST(EmojiKeywords, MatchesWholeCharactersInCanonicalForm) {
  // が decomposed in the source, precomposed in the query, and the other way round.
  const EmojiKeywords index("🎸\tか\u3099っき\n🥁\tだいこ\n");
  EXPECT_EQ(index.rows()[0].words, (Words{"がっき"}));
  EXPECT_EQ(index.search("が"), Found{"🎸"});
  EXPECT_EQ(index.search("カ\u3099"), Found{"🎸"});
  // か is only part of the character が.
  EXPECT_EQ(index.search("か"), Found{});
}

TEST(EmojiKeywords, SkipsMalformedLines) {
  const EmojiKeywords index("😀 smile\n\n\tsmile\n😃\t\n😄\t|||\n😁\tgrin||beam\r\n😀\tjoy\n");
  std::vector<std::string> emoji;
  for (const auto& row : index.rows()) {
    emoji.push_back(row.emoji);
  }
  EXPECT_EQ(emoji, (Words{"😄", "😁", "😀"}));
  EXPECT_TRUE(index.rows()[0].words.empty());
  // CR LF does not end a line: the carriage return stays in the last keyword.
  EXPECT_EQ(index.rows()[1].words, (Words{"grin", "beam\r"}));
  EXPECT_TRUE(EmojiKeywords("no tab here").isEmpty());
  EXPECT_TRUE(EmojiKeywords("").isEmpty());
}

TEST(EmojiKeywords, AnEmojiOnTwoLinesIsFoundOnce) {
  const EmojiKeywords index("😀\tsmile\n😃\tsmiley\n😀\tsmiling face\n");
  EXPECT_EQ(index.search("smil"), (Found{"😀", "😃"}));
  EXPECT_EQ(index.search("face"), Found{"😀"});
}

} // namespace
} // namespace tessel
