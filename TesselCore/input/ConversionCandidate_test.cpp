/*
 * Pins down the state of a candidate straight after construction, and shows that a change to any
 * single field breaks equality.
 */
#include "TesselCore/input/ConversionCandidate.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(ConversionCandidate, StartsWithFlagsOffAndNoFullReading) {
  const ConversionCandidate candidate("漢字", 2, 0);
  EXPECT_EQ(candidate.text, "漢字");
  EXPECT_EQ(candidate.readingCount, 2);
  EXPECT_EQ(candidate.engineIndex, 0);
  EXPECT_FALSE(candidate.isPrediction);
  EXPECT_FALSE(candidate.isClause);
  EXPECT_FALSE(candidate.fullReading.has_value());
}

TEST(ConversionCandidate, EqualityComparesEverySixFields) {
  const ConversionCandidate base("漢字", 2, 0);
  EXPECT_EQ(base, ConversionCandidate("漢字", 2, 0));

  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(ConversionCandidate&);
  };
  const Case cases[] = {
      {"text", [](ConversionCandidate& c) { c.text = "感じ"; }},
      {"readingCount", [](ConversionCandidate& c) { c.readingCount = 3; }},
      {"isPrediction", [](ConversionCandidate& c) { c.isPrediction = true; }},
      {"isClause", [](ConversionCandidate& c) { c.isClause = true; }},
      {"engineIndex", [](ConversionCandidate& c) { c.engineIndex = -1; }},
      {"empty fullReading against absent", [](ConversionCandidate& c) { c.fullReading = ""; }},
  };
  for (const auto& testCase : cases) {
    // Each case changes a fresh copy, so it differs from base in one field alone and the printed
    // name identifies the field that equality missed.
    auto changed = base;
    testCase.change(changed);
    EXPECT_NE(changed, base) << testCase.name;
  }

  auto withReading = base;
  withReading.fullReading = "かんじ";
  auto sameReading = base;
  sameReading.fullReading = "かんじ";
  EXPECT_EQ(withReading, sameReading);
  // Two present readings are compared by content, so an empty one differs from a filled one, just
  // as it differs from an absent one in the cases above.
  sameReading.fullReading = "";
  EXPECT_NE(withReading, sameReading);
}

} // namespace
} // namespace tessel
