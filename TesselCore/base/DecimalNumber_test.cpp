/*
 * Checks parseDecimalNumber with a table of accepted and refused texts, then the NaN spellings in
 * a test of their own.
 */
#include "TesselCore/base/DecimalNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace tessel {
namespace {

TEST(DecimalNumber, ReadsTheWholeTextOrNothing) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  // Values are compared exactly, not within a tolerance. The last case gives its length
  // explicitly, since a string_view made from the bare literal would stop at the NUL and read as a
  // plain 5.
  const struct {
    std::string_view text;
    std::optional<double> value;
  } cases[] = {
      {"0", 0},
      {"1.25", 1.25},
      {"+90", 90},
      {"-12.5", -12.5},
      {".5", 0.5},
      {"5.", 5},
      {"1e2", 100},
      {"1E-2", 0.01},
      {"007", 7},
      {"inf", infinity},
      {"+Infinity", infinity},
      {"-inf", -infinity},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"+-5", std::nullopt},
      {"++5", std::nullopt},
      {"--5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"90%", std::nullopt},
      {"1,5", std::nullopt},
      {"0x10", std::nullopt},
      {"1e", std::nullopt},
      {"1e999", std::nullopt}, // beyond a double
      {"ten", std::nullopt},
      {std::string_view("5\0", 2), std::nullopt},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(parseDecimalNumber(text), value) << text;
  }
}

// NaN compares unequal even to itself, so it cannot sit in the table above, whose check uses
// EXPECT_EQ.
TEST(DecimalNumber, ReadsNotANumber) {
  for (const std::string_view text : {"nan", "NaN", "+nan", "-nan"}) {
    const auto value = parseDecimalNumber(text);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_TRUE(std::isnan(*value)) << text;
  }
}

} // namespace
} // namespace tessel
