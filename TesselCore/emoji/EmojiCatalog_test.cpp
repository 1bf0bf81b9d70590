/*
 * Checks the built tables and the text rules against the real generated data, not a small sample.
 * Category sizes and the emoji at both ends of each full row are fixed here, so data that adds,
 * drops or reorders emoji there needs these expectations changed with it. The later tests go from
 * single lookups to a pass over the full set that joins toneVariants, base and key.
 */
#include "TesselCore/emoji/EmojiCatalog.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace tessel {
namespace {

using EmojiCatalog::Category;

// ZWJ sequences are written with escapes: U+200D is invisible in plain text.
constexpr std::string_view zwj = "\u200D";

// The count must not exceed the category's size, as the iterator would pass the end; the caller
// asserts the exact size first.
std::vector<std::string> firstOf(const Category& category, std::size_t count) {
  return {category.emoji.begin(), category.emoji.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Keeps display order, so the last element returned is the last of the category. The same limit on
// the count applies as for firstOf.
std::vector<std::string> lastOf(const Category& category, std::size_t count) {
  return {category.emoji.end() - static_cast<std::ptrdiff_t>(count), category.emoji.end()};
}

// Builds a subdivision flag: the black flag U+1F3F4, one tag letter for each letter of the code,
// then the cancel tag U+E007F. Only the letters a to z give valid tags.
std::string flag(std::string_view subdivision) {
  std::string text = "\U0001F3F4";
  for (const char letter : subdivision) {
    // Tag letters U+E0061..U+E007A: F3 A0 81 A1..BA.
    text += "\xF3\xA0\x81";
    // The g of gbeng gives 0xA1 + 6 = 0xA7, the last byte of U+E0067.
    text += static_cast<char>(0xA1 + (letter - 'a'));
  }
  return text + "\U000E007F";
}

// Rows are compared by position, so the order of the categories is checked along with their
// titles, symbols and contents.
TEST(EmojiCatalog, FullSetHasTheNineGroupsOfTheEmojiData) {
  struct Row {
    std::string name;
    std::string symbol;
    std::size_t count;
    std::vector<std::string> first;
    std::vector<std::string> last;
  };
  const std::vector<Row> rows = {
      {"顔", "😀", 171, {"😀", "😃", "😄", "😁", "😆", "😅"}, {"🗯\uFE0F", "💭", "💤"}},
      {"人と体",
       "👋",
       388,
       {"👋", "🤚", "🖐\uFE0F", "✋", "🖖", "🫱"},
       {"🧑" + std::string(zwj) + "🧒" + std::string(zwj) + "🧒", "👣", "🫆"}},
      {"動物と自然", "🐶", 160, {"🐵", "🐒", "🦍", "🦧", "🐶", "🐕"}, {"🪺", "🍄", "🪾"}},
      {"食べ物",
       "🍎",
       131,
       {"🍇", "🍈", "🍉", "🍊", "🍋", "🍋" + std::string(zwj) + "🟩"},
       {"🔪", "🫙", "🏺"}},
      {"旅行と場所", "🚗", 219, {"🌍", "🌎", "🌏", "🌐", "🗺\uFE0F", "🗾"}, {"🔥", "💧", "🌊"}},
      {"遊び", "⚽", 85, {"🎃", "🎄", "🎆", "🎇", "🧨", "✨"}, {"🪡", "🧶", "🪢"}},
      {"もの", "💡", 266, {"👓", "🕶\uFE0F", "🥽", "🥼", "🦺", "👔"}, {"🗿", "🪧", "🪪"}},
      // The compact set's one emoji that no group holds ends the symbols.
      {"記号", "❤\uFE0F", 225, {"🏧", "🚮", "🚰", "♿", "🚹", "🚺"}, {"🔳", "🔲", "♪"}},
      {"旗",
       "🏁",
       270,
       {"🏁", "🚩", "🎌", "🏴", "🏳\uFE0F", "🏳\uFE0F" + std::string(zwj) + "🌈"},
       {flag("gbeng"), flag("gbsct"), flag("gbwls")}},
  };
  const auto& full = EmojiCatalog::full();
  // An assertion that ends the test, because the loop indexes the full set by the positions of the
  // expected rows.
  ASSERT_EQ(full.size(), rows.size());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const auto& row = rows[index];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(full[index].name, row.name);
    EXPECT_EQ(full[index].symbol, row.symbol);
    // Ends the test on a wrong size, before firstOf and lastOf take iterators that rely on it.
    ASSERT_EQ(full[index].emoji.size(), row.count);
    EXPECT_EQ(firstOf(full[index], row.first.size()), row.first);
    EXPECT_EQ(lastOf(full[index], row.last.size()), row.last);
  }
  const auto total = std::accumulate(
      full.begin(), full.end(), std::size_t{0},
      [](std::size_t sum, const Category& category) { return sum + category.emoji.size(); });
  // The sum of the nine counts above: 1914 emoji from the groups and the one appended from the
  // compact set.
  EXPECT_EQ(total, 1915u);
}

// The compact set keeps its own spelling and order; completing the full set from it must leave it
// unchanged.
TEST(EmojiCatalog, CompactSetAndStarter) {
  const std::vector<std::pair<std::string, std::size_t>> rows = {
      {"顔", 103},    {"手と人", 63},       {"ハートと記号", 70}, {"動物と自然", 74},
      {"食べ物", 80}, {"遊びと乗り物", 66}, {"もの", 59}};
  const auto& categories = EmojiCatalog::categories();
  ASSERT_EQ(categories.size(), rows.size());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    EXPECT_EQ(categories[index].name, rows[index].first);
    EXPECT_EQ(categories[index].emoji.size(), rows[index].second) << rows[index].first;
  }
  // The compact set spells some emoji with a U+FE0F the fully qualified form lacks.
  EXPECT_EQ(categories[5].symbol, "⚽\uFE0F");
  EXPECT_EQ(categories[5].emoji.front(), "⚽\uFE0F");
  // The same ♪ that the full set shows at the end of its symbols: it stays here in its compact
  // category and is copied there.
  EXPECT_EQ(categories[2].emoji[64], "♪");

  const auto& starter = EmojiCatalog::starter();
  ASSERT_EQ(starter.size(), 24u);
  EXPECT_EQ(starter[0], "😊");
  EXPECT_EQ(starter[4], "❤\uFE0F");
  EXPECT_EQ(starter[23], "🌸");
}

// Covers both sides of the lookup key: U+FE0F makes no difference to the result, while a tone in
// the argument prevents a match.
TEST(EmojiCatalog, ToneVariantsOfBasesOnly) {
  const std::vector<std::string> wave = {"👋🏻", "👋🏼", "👋🏽", "👋🏾",
                                         "👋🏿"};
  const std::vector<std::string> raisedHand = {"🖐🏻", "🖐🏼", "🖐🏽", "🖐🏾",
                                               "🖐🏿"};
  const struct {
    std::string emoji;
    std::vector<std::string> variants;
  } cases[] = {
      {"👋", wave},
      {"🖐\uFE0F", raisedHand},
      {"\U0001F590", raisedHand}, // the base's U+FE0F is ignored
      {"👋🏽", {}},           // a toned emoji has no variants of its own
      {"😀", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const auto variants = EmojiCatalog::toneVariants(c.emoji);
    // A span has no equality operator, so its elements are copied into a vector; an empty span
    // becomes an empty vector, which the cases without tones expect.
    EXPECT_EQ(std::vector<std::string>(variants.begin(), variants.end()), c.variants) << c.emoji;
  }
}

// Each variant carries the same tone on both persons. Going back, key drops both modifiers and the
// heart's U+FE0F, and the stored spelling that base finds brings U+FE0F back.
TEST(EmojiCatalog, TwoPersonSequencesAreTonedOnBothPersons) {
  const std::string couple = "👩" + std::string(zwj) + "❤\uFE0F" + std::string(zwj) + "👩";
  const std::string dark =
      "👩🏿" + std::string(zwj) + "❤\uFE0F" + std::string(zwj) + "👩🏿";
  const auto variants = EmojiCatalog::toneVariants(couple);
  ASSERT_EQ(variants.size(), 5u);
  EXPECT_EQ(variants[4], dark);
  EXPECT_EQ(EmojiCatalog::base(dark), couple);
}

TEST(EmojiCatalog, BaseAndKey) {
  const struct {
    std::string emoji;
    std::string base;
    std::string key;
  } cases[] = {
      {"👋🏽", "👋", "👋"},
      {"🖐🏻", "🖐\uFE0F", "\U0001F590"}, // spelled as the category spells it
      {"❤\uFE0F", "❤\uFE0F", "\u2764"},         // no tone: unchanged, U+FE0F included
      {"☀\uFE0F", "☀\uFE0F", "\u2600"},
      {"👍🏿", "👍", "👍"},
      {"😀", "😀", "😀"},
      // A toned form the catalogue does not spell: the key.
      {"🐶🏽", "🐶", "🐶"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EmojiCatalog::base(c.emoji), c.base) << c.emoji;
    EXPECT_EQ(EmojiCatalog::key(c.emoji), c.key) << c.emoji;
  }
}

// Walks the full set and follows each tone variant back. The spelling must match exactly, U+FE0F
// included, so this also catches a base in the tone table that the catalogue spells differently.
TEST(EmojiCatalog, EveryTonedFormLeadsBackToItsBase) {
  std::size_t lines = 0;
  for (const auto& category : EmojiCatalog::full()) {
    for (const auto& emoji : category.emoji) {
      const auto variants = EmojiCatalog::toneVariants(emoji);
      if (variants.empty()) {
        continue;
      }
      // Counts the bases that have tones. Without the check at the end, a lookup that found
      // nothing would skip each emoji and the test would still pass.
      ++lines;
      EXPECT_EQ(category.name, "人と体") << emoji;
      for (const auto& variant : variants) {
        EXPECT_EQ(EmojiCatalog::base(variant), emoji);
        EXPECT_EQ(EmojiCatalog::key(variant), EmojiCatalog::key(emoji));
        // A variant is not a base itself, so asking for the variants of a variant gives nothing.
        EXPECT_TRUE(EmojiCatalog::toneVariants(variant).empty()) << variant;
      }
    }
  }
  EXPECT_EQ(lines, 330u);
}

} // namespace
} // namespace tessel
