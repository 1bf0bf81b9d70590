/*
 * Checks how readings are folded into base-kana counts, how the arithmetic behaves at both ends of
 * the 64-bit range, and which JSON the table accepts.
 */
#include "TesselCore/input/StartTable.h"

#include <limits>

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Counts = std::map<std::string, std::int64_t>;

constexpr auto most = std::numeric_limits<std::int64_t>::max();

TEST(StartTable, CountsTheBaseFormOfTheFirstKana) {
  StartTable table;
  for (const char* reading :
       {"がっこう", "かさ", "", "カメラ", "漢字", "abc", "ぁあ", "\u304B\u3099"}) {
    table.count(reading);
  }
  // The three か come from がっこう, かさ and the decomposed が, and the あ from ぁあ; katakana, kanji, Latin
  // letters and the empty reading add nothing.
  EXPECT_EQ(table.counts, (Counts{{"か", 3}, {"あ", 1}}));
  EXPECT_EQ(table.total(), 4);
}

TEST(StartTable, CountSaturatesAndTotalRefusesToOverflow) {
  StartTable table{{{"か", most}}};
  table.count("か");
  EXPECT_EQ(table.counts.at("か"), most);
  EXPECT_EQ(table.total(), most);
  table.count("さ");
  // One さ on top of the largest value is already too much for the sum.
  EXPECT_EQ(table.total(), std::nullopt);
  EXPECT_EQ((StartTable{{{"か", std::numeric_limits<std::int64_t>::min()}, {"さ", -1}}}.total()),
            std::nullopt);
  EXPECT_EQ((StartTable{}.total()), 0);
}

TEST(StartTable, JsonIsStrict) {
  const auto table = decodeJson<StartTable>(R"({"counts": {"か": 3, "さ": 2.0}, "other": 1})");
  ASSERT_TRUE(table.has_value());
  // 2.0 passes because it is a whole number, and the unknown member "other" is ignored.
  EXPECT_EQ(table->counts, (Counts{{"か", 3}, {"さ", 2}}));
  const auto encoded = encodeJson(*table);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(*encoded, R"({"counts":{"か":3,"さ":2}})");
  EXPECT_EQ(decodeJson<StartTable>(*encoded), table);

  for (const char* text : {
           R"({})",
           R"({"counts": null})",
           R"({"counts": []})",
           R"({"counts": {"か": 1.5}})",
           R"({"counts": {"か": "3"}})",
           R"({"counts": {"か": null}})",
           R"({"counts": {"か": 9223372036854775808}})",
           R"({"counts": {"か": 1e300}})",
           R"([])",
       }) {
    // Names the failing text. The 9223372036854775808 case is one above the largest count.
    SCOPED_TRACE(text);
    EXPECT_FALSE(decodeJson<StartTable>(text).has_value());
  }
}

} // namespace
} // namespace tessel
