/*
 * Tests the next-kana estimate from the bottom up: base forms, the mapping of characters to keys,
 * the two ways of building an estimate and the lookups on a finished one. Table loops trace the
 * current case, so a failure names it. The lookup test fills its estimate by hand and so depends
 * on neither builder.
 */
#include "TesselCore/input/NextKana.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TesselCore/input/KanaTables.h"

namespace tessel {
namespace {

using Strings = std::vector<std::string>;
using Shares = std::map<std::string, double>;

// が and ぎ written as base kana and a combining voiced mark.
const std::string decomposedGa = "\u304B\u3099";
const std::string decomposedGi = "\u304D\u3099";

TEST(NextKana, BaseFormsAndKeys) {
  // Keys are indices into the kana table: う is on 0, わ on 10. Text of two characters, such as かき,
  // comes back unchanged and belongs to no key.
  const struct {
    std::string character;
    std::string base;
    std::optional<int> key;
  } cases[] = {
      {"ぱ", "は", 5},
      {"ア", "ア", std::nullopt},
      {"ぎ", "き", 1},
      {decomposedGi, "き", 1},
      {"\u30FC", "\u30FC", 10}, // ー
      {"ゎ", "わ", 10},
      {"ゔ", "う", 0},
      {"っ", "つ", 3},
      {"ょ", "よ", 7},
      {"「", "「", 7},
      {"」", "」", 7},
      {"\u2026", "\u2026", 11}, // …
      {"\uFF1F", "\uFF1F", 11}, // ？
      {"漢", "漢", std::nullopt},
      {"a", "a", std::nullopt},
      {"かき", "かき", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    EXPECT_EQ(NextKana::base(c.character), c.base);
    EXPECT_EQ(NextKana::key(c.character), c.key);
  }
}

TEST(NextKana, EveryCharacterOfAKanaKeyBelongsToIt) {
  const auto& table = KanaTables::kana();
  for (std::size_t index = 0; index < table.size(); ++index) {
    const FlickKey& key = table[index];
    if (key.kind != FlickKey::Kind::chars) {
      continue;
    }
    std::vector<std::string> entries(key.toggle);
    for (const auto& entry : key.flick) {
      if (entry) {
        entries.push_back(*entry);
      }
    }
    for (const auto& entry : entries) {
      SCOPED_TRACE(entry);
      // Holds only while no entry's base form also sits on an earlier key, because the first key
      // wins.
      EXPECT_EQ(NextKana::key(entry), static_cast<int>(index));
    }
  }
}

// A failed ASSERT leaves only this helper; the calling test goes on. Equal sizes plus the presence
// of each expected character rule out extra ones.
void expectShares(const std::optional<NextKanaEstimate>& estimate, const Shares& expected) {
  ASSERT_TRUE(estimate.has_value());
  ASSERT_EQ(estimate->chars.size(), expected.size());
  for (const auto& [character, share] : expected) {
    SCOPED_TRACE(character);
    ASSERT_TRUE(estimate->chars.contains(character));
    EXPECT_NEAR(estimate->chars.at(character), share, 1e-12);
  }
}

TEST(NextKana, EstimateFromCandidateReadingsWeighsByPosition) {
  // In the variants case かっ and かつ add 1 and 1/2 to つ while きゃ does not extend か, so つ holds the
  // whole weight. With きょう first, い gets 1/2 and な 1/3, which divided by 5/6 give 0.6 and 0.4.
  const struct {
    const char* name;
    std::string reading;
    Strings candidates;
    Shares expected;
  } cases[] = {
      // い: 1 + 1/2, な: 1/3.
      {"worked example",
       "か",
       {"かい", "かいしゃ", "かな"},
       {{"い", 1.5 / (11.0 / 6)}, {"な", (1.0 / 3) / (11.0 / 6)}}},
      // The repeat takes no position: な stays at position 2.
      {"duplicates", "か", {"かい", "かい", "かな"}, {{"い", 2.0 / 3}, {"な", 1.0 / 3}}},
      {"canonical duplicates",
       "か",
       {"か" + decomposedGa, "かが", "かな"},
       {{"か", 2.0 / 3}, {"な", 1.0 / 3}}},
      // A reading that does not count still uses up its position: い at 2, な at 3.
      {"positions of non-extending readings",
       "か",
       {"きょう", "かい", "かな"},
       {{"い", 0.6}, {"な", 0.4}}},
      {"variants counted as their base", "か", {"かっ", "かつ", "きゃ"}, {{"つ", 1.0}}},
      {"decomposed reading", decomposedGa, {"がっこう"}, {{"つ", 1.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectShares(NextKana::estimate(c.reading, c.candidates), c.expected);
  }
  // The worked example again, read through share(): 1.5 / (11/6) is 9/11 and (1/3) / (11/6) is
  // 2/11.
  const auto worked = NextKana::estimate("か", Strings{"かい", "かいしゃ", "かな"});
  ASSERT_TRUE(worked.has_value());
  EXPECT_NEAR(worked->share("い"), 0.8181818181818182, 1e-12);
  EXPECT_NEAR(worked->share("な"), 0.18181818181818182, 1e-12);
}

TEST(NextKana, NoEstimateWhenNothingExtendsTheReading) {
  // Decomposed が starts with the code point of か, so がい would pass for an extension if code points
  // were compared instead of whole characters.
  const struct {
    const char* name;
    std::string reading;
    Strings candidates;
  } cases[] = {
      {"empty reading", "", {"かい"}},
      {"no candidates", "か", {}},
      {"none longer", "かい", {"か", "かい"}},
      {"other readings", "か", {"きょう", "さい"}},
      {"a voiced mark is no extension", "か", {"がい"}},
      {"next character on no kana key", "か", {"か漢", "かア", "かa"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(NextKana::estimate(c.reading, c.candidates).has_value());
  }
}

TEST(NextKana, EstimateFromStartsNeedsAHundred) {
  // 60 + 39 is one short of minimumStarts; 60 + 40 meets it exactly, which is enough.
  EXPECT_FALSE(NextKana::estimate(StartTable{{{"か", 60}, {"さ", 39}}}).has_value());
  expectShares(NextKana::estimate(StartTable{{{"か", 60}, {"さ", 40}}}),
               {{"か", 0.6}, {"さ", 0.4}});
  // Counts of 0 and empty texts give no share but count towards the total.
  expectShares(NextKana::estimate(StartTable{{{"か", 100}, {"さ", 0}, {"", 100}}}), {{"か", 0.5}});
  // The total reaches 100, but an empty text has no first character to hold a share.
  EXPECT_FALSE(NextKana::estimate(StartTable{{{"", 100}}}).has_value());
  EXPECT_FALSE(NextKana::estimate(StartTable{}).has_value());
  // A total that overflows gives no estimate rather than one from a wrapped sum.
  constexpr auto most = std::numeric_limits<std::int64_t>::max();
  EXPECT_FALSE(NextKana::estimate(StartTable{{{"か", most}, {"さ", 1}}}).has_value());
  expectShares(NextKana::estimate(StartTable{{{"か", most}}}), {{"か", 1.0}});
}

TEST(NextKanaEstimate, SharesOfCharactersAndKeys) {
  // ぎ is stored unreduced here. The key sums reduce it and give key 1 0.5 + 0.25, but share()
  // reduces only the character asked for, so き finds no entry.
  const NextKanaEstimate estimate{{{"か", 0.5}, {"ぎ", 0.25}, {"な", 0.25}}};
  EXPECT_DOUBLE_EQ(estimate.shareOfKey(1), 0.75);
  EXPECT_DOUBLE_EQ(estimate.shareOfKey(4), 0.25);
  EXPECT_DOUBLE_EQ(estimate.shareOfKey(0), 0);
  EXPECT_DOUBLE_EQ(estimate.shareOfKey(9), 0);
  EXPECT_DOUBLE_EQ(estimate.shareOfKey(12), 0);
  EXPECT_DOUBLE_EQ(estimate.shareOfKey(-1), 0);
  const auto shares = estimate.keyShares();
  for (int key = 0; key < static_cast<int>(shares.size()); ++key) {
    // Exact equality is right here, since shareOfKey reads its value from keyShares.
    EXPECT_EQ(shares[static_cast<std::size_t>(key)], estimate.shareOfKey(key)) << key;
  }
  // A character's share is that of its base form.
  EXPECT_DOUBLE_EQ(estimate.share("が"), 0.5);
  EXPECT_DOUBLE_EQ(estimate.share(decomposedGa), 0.5);
  EXPECT_DOUBLE_EQ(estimate.share("き"), 0);
  EXPECT_DOUBLE_EQ(estimate.share("に"), 0);
}

} // namespace
} // namespace tessel
