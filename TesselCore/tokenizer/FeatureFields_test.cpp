/*
 * Runs featureFields over a table of feature strings and compares each result with the fields
 * expected.
 */
#include "TesselCore/tokenizer/FeatureFields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessel {
namespace {

using ::testing::ElementsAreArray;

TEST(FeatureFields, SplitsAtCommasOutsideQuotes) {
  struct Case {
    std::string_view feature;
    std::vector<std::string> fields;
  };
  // In the `say` row three quotes end the field: the first two give one quote, the third closes
  // it.
  const Case cases[] = {
      {"名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー",
       {"名詞", "固有名詞", "地域", "一般", "*", "*", "東京", "トウキョウ", "トーキョー"}},
      {"記号,一般,*,*,*,*,*", {"記号", "一般", "*", "*", "*", "*", "*"}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"x,\"say \"\"hi\"\"\",y", {"x", "say \"hi\"", "y"}},
      {"a\"b,c", {"a\"b", "c"}}, // a quote inside a field is an ordinary byte
      {"a,", {"a", ""}},
      {"", {""}},
      {"\"open,to the end", {"open,to the end"}},
  };
  for (const Case& c : cases) {
    // Count and order must match too, so `a,` fails without its empty last field.
    EXPECT_THAT(featureFields(c.feature), ElementsAreArray(c.fields)) << c.feature;
  }
}

} // namespace
} // namespace tessel
