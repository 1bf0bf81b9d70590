/*
 * Checks how KeyMetrics is read from JSON: all four sizes must be present as numbers, or the whole
 * record reads as absent.
 */
#include "TesselCore/geometry/KeyMetrics.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// Members may come in any order and an extra one such as depth is ignored, but a missing gap, a
// text "6", a null or a bare array gives std::nullopt, not a partly filled record.
TEST(KeyMetrics, NeedsAllFourSizesAsNumbers) {
  const struct {
    const char* json;
    std::optional<KeyMetrics> expected;
  } cases[] = {
      {R"({"sideKeyWidth":56,"centerKeyWidth":72,"keyHeight":49,"gap":6})",
       KeyMetrics{56, 72, 49, 6}},
      {R"({"gap":6.5,"keyHeight":49.25,"centerKeyWidth":72,"sideKeyWidth":56,"depth":2})",
       KeyMetrics{56, 72, 49.25, 6.5}},
      {R"({"sideKeyWidth":56,"centerKeyWidth":72,"keyHeight":49})", std::nullopt},
      {R"({"sideKeyWidth":56,"centerKeyWidth":72,"keyHeight":49,"gap":"6"})", std::nullopt},
      {R"({"sideKeyWidth":56,"centerKeyWidth":72,"keyHeight":49,"gap":null})", std::nullopt},
      {R"([56,72,49,6])", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(decodeJson<KeyMetrics>(c.json), c.expected);
  }
}

} // namespace
} // namespace tessel
