/*
 * Checks the phrase table in two parts: its fixed content, with readings that are distinct and
 * already in NFC, and the prefix lookup, with its limit of two and its match by cluster.
 */
#include "TesselCore/words/PhraseTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TesselCore/base/Canonical.h"

namespace tessel {
namespace {

using Completions = std::vector<PhraseCompletion>;

TEST(PhraseTable, HoldsFiftySevenDistinctNfcReadings) {
  const auto& rows = PhraseTable::rows();
  ASSERT_EQ(rows.size(), 57u);
  std::set<std::string_view> readings;
  for (const auto& row : rows) {
    readings.insert(row.reading);
    // A reading that normalizing leaves unchanged is already composed.
    EXPECT_EQ(nfcKey(row.reading), row.reading);
  }
  EXPECT_EQ(readings.size(), 57u);
  // The count and the set say nothing about order, so the first, 37th and last rows are pinned by
  // position.
  EXPECT_EQ(rows.front().text, "おはようございます");
  EXPECT_EQ(rows[36].text, "引き続きよろしくお願いします");
  EXPECT_EQ(rows.back().text, "もうすぐ着きます");
}

// One character is too short to offer anything, and a reading equal to a row does not offer that
// row. The last cases show that a decomposed ご still matches, while katakana オツ does not match
// hiragana rows.
TEST(PhraseTable, OffersTheFirstTwoLongerRowsByPrefix) {
  const struct {
    const char* reading;
    Completions expected;
  } cases[] = {
      {"お", {}},
      {"", {}},
      {"おつ", {{"おつかれさまです", "お疲れ様です"}, {"おつかれさまでした", "お疲れ様でした"}}},
      {"おねがい",
       {{"おねがいします", "お願いします"}, {"おねがいいたします", "お願いいたします"}}},
      // ありがとうございました does not begin with ありがとうございます: nothing is longer.
      {"ありがとうございます", {}},
      {"ありがとうございま",
       {{"ありがとうございます", "ありがとうございます"},
        {"ありがとうございました", "ありがとうございました"}}},
      {"こんにちは", {}},
      {"こ\u3099かくにんく", {{"ごかくにんください", "ご確認ください"}}}, // decomposed ご
      {"しつれいし\u3099", {}},                                           // じ is no し
      {"オツ", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PhraseTable::candidates(c.reading), c.expected) << c.reading;
  }
}

} // namespace
} // namespace tessel
