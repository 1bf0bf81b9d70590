/*
 * Checks the code field test and the composition rule built on it, with absent properties passed
 * as nullopt.
 */
#include "TesselCore/input/CodeField.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Either property is enough: type 0 with the code content type is a code field, and so is type 8
// with an unrelated content type. Different case or a trailing space breaks the exact match.
TEST(CodeField, CodeByContentTypeFirstThenKeyboardType) {
  const struct {
    std::optional<std::int64_t> keyboardType;
    std::optional<std::string_view> contentType;
    bool code = false;
  } cases[] = {
      {std::nullopt, std::nullopt, false},
      {0, "one-time-code", true},
      {std::nullopt, "one-time-code", true},
      {4, std::nullopt, true},
      {5, std::nullopt, true},
      {8, "username", true},
      {11, std::nullopt, true},
      {0, std::nullopt, false},
      {2, "One-Time-Code", false},
      {std::nullopt, "one-time-code ", false},
  };
  for (const auto& c : cases) {
    // An absent type prints as -1 and an absent content type as (none), so a failing row can be
    // recognized.
    EXPECT_EQ(CodeField::isCode(c.keyboardType, c.contentType), c.code)
        << c.keyboardType.value_or(-1) << " " << c.contentType.value_or("(none)");
  }
}

// Starts from the rows that compose, then breaks one condition at a time; one row breaks two.
TEST(CodeField, ComposesOnlyWithTheSettingOnKanaOnAndNoCodeField) {
  const struct {
    bool setting = false;
    bool noKana = false;
    std::optional<std::int64_t> keyboardType;
    std::optional<std::string_view> contentType;
    bool composes = false;
  } cases[] = {
      {true, false, std::nullopt, std::nullopt, true},  {true, false, 0, std::nullopt, true},
      {false, false, 0, std::nullopt, false},           {true, true, 0, std::nullopt, false},
      {false, true, std::nullopt, std::nullopt, false}, {true, false, 4, std::nullopt, false},
      {true, false, 0, "one-time-code", false},         {true, false, 1, "emailAddress", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodeField::composesAlnum(c.setting, c.noKana, c.keyboardType, c.contentType),
              c.composes);
  }
}

} // namespace
} // namespace tessel
