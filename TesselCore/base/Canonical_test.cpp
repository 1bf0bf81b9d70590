/*
 * Tests canonical text comparison through tables of text pairs, many of them one text in composed
 * and decomposed spelling. The first tests cover keys and normalisation, the next ones maps and
 * ordering built on them, and the last three the affix functions. Those match the bytes of the NFC
 * forms first and then require the match to lie on cluster boundaries, so many rows match by bytes
 * and must still be refused.
 */
#include "TesselCore/base/Canonical.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {
namespace {

TEST(Canonical, EquivalentSpellingsShareOneKey) {
  // In the mark-order row both sides decompose to d, U+0323, U+0307, because canonical ordering
  // puts the mark below before the mark above. The angstrom row shows that even a single scalar
  // can change under NFC.
  const struct {
    const char* name;
    std::string_view a;
    std::string_view b;
  } cases[] = {
      {"ga", "が", "か\u3099"},
      {"pa", "パ", "ハ\u309A"},
      {"e acute", "\u00E9", "e\u0301"},
      {"Hangul syllable and jamo", "각", "\u1100\u1161\u11A8"},
      {"angstrom sign and A ring", "\u212B", "\u00C5"},
      {"combining marks in either order", "\u1E0B\u0323", "\u1E0D\u0307"},
      {"inside longer text", "がっこう", "か\u3099っこう"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nfcKey(c.a), nfcKey(c.b));
    EXPECT_TRUE(canonicallyEqual(c.a, c.b));
    EXPECT_EQ(canonicalCompare(c.a, c.b), std::strong_ordering::equal);
    EXPECT_EQ(nfd(c.a), nfd(c.b));
  }
}

TEST(Canonical, DistinctTextsStayDistinct) {
  // The ligature and the full-width letter have compatibility decompositions only, which NFC and
  // NFD leave alone.
  const struct {
    const char* name;
    std::string_view a;
    std::string_view b;
  } cases[] = {
      {"ga and ka", "が", "か"},
      {"e acute and e", "\u00E9", "e"},
      {"compatibility ligature is not canonical", "\uFB01", "fi"},
      {"full-width is not canonical", "Ａ", "A"},
      {"case", "a", "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(nfcKey(c.a), nfcKey(c.b));
    EXPECT_FALSE(canonicallyEqual(c.a, c.b));
    EXPECT_NE(canonicalCompare(c.a, c.b), std::strong_ordering::equal);
  }
}

TEST(Canonical, KeysAreNfcAndNfdDecomposes) {
  EXPECT_EQ(nfcKey("か\u3099き"), "がき");
  EXPECT_EQ(nfcKey("plain"), "plain");
  EXPECT_EQ(nfcKey("がき"), "がき");
  EXPECT_EQ(nfcKey(""), "");
  EXPECT_EQ(nfd("がき"), "か\u3099き");
  EXPECT_EQ(nfd("각"), "\u1100\u1161\u11A8");
  EXPECT_EQ(nfd("plain"), "plain");
  // ASCII and kana skip ICU, but a combining sound mark among them still composes.
  EXPECT_EQ(nfcKey("aカ\u3099ー"), "aガー");
  // The iteration mark composes with the sound mark as well.
  EXPECT_EQ(nfcKey("ゝ\u3099"), "ゞ");
  // No composed character exists for this pair, so its NFC form keeps both scalars.
  EXPECT_EQ(nfcKey("かき\u309A"), "かき\u309A");
}

TEST(Canonical, NfcPrefixEndsOnAClusterBoundary) {
  EXPECT_TRUE(hasNfcPrefix("がっこう", "がっ"));
  EXPECT_TRUE(hasNfcPrefix("がっこう", ""));
  // The bytes match, but the mark belongs to the cluster of か, so offset 3 is no boundary.
  EXPECT_FALSE(hasNfcPrefix("か\u309Aき", "か"));
  // Fails on the bytes already: composed が is a scalar of its own.
  EXPECT_FALSE(hasNfcPrefix("がっこう", "か"));
}

TEST(Canonical, IllFormedBytesPassThroughNormalisation) {
  // The stray byte is kept while the letter and the mark after it still compose.
  EXPECT_EQ(nfcKey("\xffo\u0301"), "\xff\u00F3");
  EXPECT_EQ(nfd("\u00E9\xff"), "e\u0301\xff");
  // E3 81 begins a three-byte sequence that never ends. It is carried over unchanged on both
  // sides, and the rest is still compared by its normal form.
  EXPECT_TRUE(canonicallyEqual("\xe3\x81 e\u0301", "\xe3\x81 \u00E9"));
}

TEST(Canonical, MapsKeyedByNfcFindEitherSpelling) {
  std::map<std::string, int> byKey;
  byKey[nfcKey("が")] = 1;
  byKey[nfcKey("e\u0301")] = 2;
  EXPECT_EQ(byKey.size(), 2u);
  EXPECT_EQ(byKey.at(nfcKey("か\u3099")), 1);
  EXPECT_EQ(byKey.at(nfcKey("\u00E9")), 2);
  EXPECT_EQ(byKey.count(nfcKey("か")), 0u);

  std::map<std::string, int, CanonicalLess> byText;
  byText["か\u3099"] = 1;
  // Finds the entry made with the other spelling and replaces its value, not its key.
  byText["が"] = 2;
  ASSERT_EQ(byText.size(), 1u);
  EXPECT_EQ(byText.begin()->first, "か\u3099"); // the stored spelling is kept
  EXPECT_EQ(byText.begin()->second, 2);
}

TEST(Canonical, OrdersByCodePointOfNfc) {
  // Raw bytes would put "e\u0301" before "f", and UTF-16 units would put U+1F600 (a surrogate
  // pair) before U+FF21.
  const struct {
    std::string_view a;
    std::string_view b;
    std::strong_ordering expected;
  } cases[] = {
      {"e\u0301", "f", std::strong_ordering::greater},
      {"\u00E9", "e\u0301", std::strong_ordering::equal},
      {"Ａ", "😀", std::strong_ordering::less},
      {"か", "が", std::strong_ordering::less},
      {"か\u3099", "き", std::strong_ordering::less},
      {"", "a", std::strong_ordering::less},
      {"ab", "a", std::strong_ordering::greater},
      {"Z", "a", std::strong_ordering::less},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(canonicalCompare(c.a, c.b), c.expected);
  }

  std::vector<std::string> texts = {"か\u3099", "b", "き", "e\u0301", "か", "Z", "😀", "Ａ"};
  // か followed by U+3099 sorts as が, U+304C, and so lands between か, U+304B, and き, U+304D.
  std::sort(texts.begin(), texts.end(), CanonicalLess());
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Z", "b", "e\u0301", "か", "か\u3099", "き", "Ａ", "😀"}));
}

// One row of the three affix tests; `affix` is the prefix, the suffix or the part looked for.
struct AffixCase {
  std::string_view text;
  std::string_view affix;
  bool expected;
};

TEST(Canonical, PrefixMatchesWholeClusters) {
  // The rows with x and U+0301 use a pair that has no composed form, so the byte match succeeds
  // and the boundary check alone decides. The same goes for the joined family emoji and for
  // "\r\n", which is one cluster.
  const AffixCase cases[] = {
      {"が", "か", false},
      {"が", "か\u3099", true},
      {"か\u3099き", "が", true},
      {"x\u0301", "x", false},
      {"x\u0301y", "x\u0301", true},
      {"\u00E9", "e", false},
      {"e\u0301", "\u00E9", true},
      {"🇯🇵🇺🇸", "🇯🇵", true},
      {"👨‍👩‍👧‍👦", "👨", false},
      {"\r\n", "\r", false},
      {"abc", "abcd", false},
      {"abc", "ab", true},
      {"abc", "", true},
      {"", "", true},
      {"", "a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.affix);
    EXPECT_EQ(hasPrefix(c.text, c.affix), c.expected);
  }
}

TEST(Canonical, SuffixMatchesWholeClusters) {
  // Flags are pairs of four-byte scalars, so the boundaries here lie at 0, 8 and 16. The
  // three-scalar suffix matches from byte 4, inside the first flag, and is refused.
  const AffixCase cases[] = {
      {"が", "\u3099", false},
      {"かが", "か\u3099", true},
      {"か\u3099", "が", true},
      {"x\u0301", "\u0301", false},
      {"e\u0301", "\u0301", false},
      {"🇯🇵🇺🇸", "🇺🇸", true},
      {"🇯🇵🇺🇸", "🇵🇺🇸", false},
      {"a\r\n", "\n", false},
      {"abc", "bc", true},
      {"ab", "xab", false},
      {"abc", "", true},
      {"", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.affix);
    EXPECT_EQ(hasSuffix(c.text, c.affix), c.expected);
  }
}

TEST(Canonical, ContainsMatchesRunsOfWholeClusters) {
  const AffixCase cases[] = {
      {"かがき", "が", true},
      {"かがき", "か\u3099", true},
      {"かがき", "か", true},
      {"がき", "か", false},
      {"がき", "き", true},
      {"x\u0301y", "x", false},
      {"ax\u0301xy", "x", true}, // the first byte match is not whole, the second is
      {"🇯🇵🇺🇸", "🇵🇺", false},
      {"👨‍👩‍👧‍👦", "👩", false},
      {"e\u0301", "\u00E9", true},
      {"\r\n", "\n", false},
      {"abc", "", true},
      {"", "", true},
      {"", "a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.affix);
    EXPECT_EQ(contains(c.text, c.affix), c.expected);
  }
}

} // namespace
} // namespace tessel
