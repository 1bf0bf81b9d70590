/*
 * Tests the romaji table through its public lookups and then the two functions that work on typed
 * text. The table tests check the overall size and one or more keys from each way of forming them.
 * The conversion tests list inputs with the exact segments and rest expected, including tails that
 * must wait for more letters.
 */
#include "TesselCore/input/RomajiConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tessel {
namespace {

using RomajiConverter::Conversion;

TEST(RomajiConverter, TableHasItsSizeAndLowerCaseKeys) {
  const auto keys = RomajiConverter::keys();
  EXPECT_EQ(keys.size(), RomajiConverter::tableSize);
  std::size_t longest = 0;
  for (const std::string_view key : keys) {
    longest = std::max(longest, key.size());
    // convert lower-cases its input before looking it up, so a key with an upper-case letter could
    // never be matched.
    EXPECT_TRUE(std::ranges::none_of(key, [](char c) { return c >= 'A' && c <= 'Z'; })) << key;
  }
  EXPECT_EQ(longest, RomajiConverter::maxKeyLength);
}

TEST(RomajiConverter, TableRowsAndRules) {
  // An absent kana means the text is no key: kwi is left out of its row, n alone is just the start
  // of other keys, and KA is not lower-cased by this lookup.
  const struct {
    std::string key;
    std::optional<std::string> kana;
  } cases[] = {
      {"a", "あ"},           {"ye", "いぇ"},      {"wi", "うぃ"},       {"wo", "を"},
      {"ci", "し"},          {"qa", "くぁ"},      {"vu", "ゔ"},         {"ji", "じ"},
      {"tsu", "つ"},         {"thi", "てぃ"},     {"whu", "う"},        {"kwa", "くぁ"},
      {"kwi", std::nullopt}, {"dwu", "どぅ"},     {"cya", "ちゃ"},      {"kyi", "きぃ"},
      {"fyu", "ふゅ"},       {"qyo", "くょ"},     {"xye", "ぇ"},        {"lyu", "ゅ"},
      {"ltu", "っ"},         {"xtsu", "っ"},      {"lwa", "ゎ"},        {"xka", "\u3095"},
      {"lke", "\u3096"},     {"xn", "ん"},        {"nn", "ん"},         {"n'", "ん"},
      {"-", "\u30FC"},       {"n", std::nullopt}, {"KA", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& test : cases) {
    const auto kana = RomajiConverter::kana(test.key);
    // The lookup returns a view, so it is turned into an optional string to compare with the
    // expected one.
    EXPECT_EQ(kana ? std::optional<std::string>(*kana) : std::nullopt, test.kana) << test.key;
  }
}

TEST(RomajiConverter, ConvertsByLongestMatchAndLeavesTheTailPending) {
  // Each expected value lists pairs of kana and typed letters, then the rest. The letters of all
  // segments followed by the rest spell the lower-cased input: itte is i, t and te with nothing
  // left.
  const struct {
    std::string text;
    Conversion expected;
  } cases[] = {
      {"", {}},
      {"kyou", {{{"きょ", "kyo"}, {"う", "u"}}, ""}},
      {"sh", {{}, "sh"}},
      {"nn", {{{"ん", "nn"}}, ""}},
      {"nna", {{{"ん", "nn"}, {"あ", "a"}}, ""}},
      {"nya", {{{"にゃ", "nya"}}, ""}},
      {"n", {{}, "n"}},
      {"n'a", {{{"ん", "n'"}, {"あ", "a"}}, ""}},
      {"nk", {{{"ん", "n"}}, "k"}},
      {"itte", {{{"い", "i"}, {"っ", "t"}, {"て", "te"}}, ""}},
      {"kka", {{{"っ", "k"}, {"か", "ka"}}, ""}},
      {"tcha", {{{"っ", "t"}, {"ちゃ", "cha"}}, ""}},
      {"kk", {{{"っ", "k"}}, "k"}},
      {"xts", {{}, "xts"}},
      {"1a", {{{"1", "1"}, {"あ", "a"}}, ""}},
      // Upper-case letters convert like lower-case ones; the Latin side is lower-cased too.
      {"KA", {{{"か", "ka"}}, ""}},
      // A letter no key continues passes through; so does anything that is not a letter.
      {"kyk", {{{"k", "k"}, {"y", "y"}}, "k"}},
      {"かa", {{{"か", "か"}, {"あ", "a"}}, ""}},
      {"e\u0301k", {{{"e\u0301", "e\u0301"}}, "k"}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(RomajiConverter::convert(test.text), test.expected) << test.text;
  }
}

TEST(RomajiConverter, StripsThePendingLatinTail) {
  // In abc no letter is an n, so all of it is dropped. In かnn the last n becomes ん and stops the
  // stripping, so the first n stays. An accented e takes more than one byte, whether composed or
  // not, and therefore does not count as a pending letter.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"かk", "か"},
      {"かn", "かん"},
      {"かnk", "かん"},
      {"かN", "かん"},
      {"かky", "か"},
      {"", ""},
      {"abc", ""},
      {"かnn", "かnん"},
      {"か1", "か1"},
      {"かé", "かé"},
      {"かe\u0301", "かe\u0301"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(RomajiConverter::stripPendingLatin(test.text), test.expected) << test.text;
  }
}

} // namespace
} // namespace tessel
