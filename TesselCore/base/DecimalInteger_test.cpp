/*
 * Checks parseDecimalInteger against a table of texts, each paired with its value or with nullopt
 * when the whole text must be refused.
 */
#include "TesselCore/base/DecimalInteger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tessel {
namespace {

TEST(DecimalInteger, ReadsASignAndDigitsWithin64Bits) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  // Both limits are listed because the lowest value has a magnitude one above the highest: reading
  // the digits as a positive number and negating afterwards would lose it.
  const struct {
    std::string_view text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"+5", 5},
      {"-12", -12},
      {"007", 7},
      {"-0", 0},
      {"9223372036854775807", max},
      {"-9223372036854775808", min},
      {"+9223372036854775807", max},
      {"9223372036854775808", std::nullopt}, // one past the top
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"++5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"12MB", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"\xef\xbc\x95", std::nullopt}, // a full-width digit
  };
  for (const auto& c : cases) {
    // PrintToString puts quotes around the text, so an empty case or a stray space shows up in a
    // failure.
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(parseDecimalInteger(c.text), c.value);
  }
}

} // namespace
} // namespace tessel
