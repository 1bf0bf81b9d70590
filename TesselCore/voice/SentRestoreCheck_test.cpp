/*
 * Pins the two timing constants, then runs a table of fields and times through sentAndRestored.
 * The table passes the header's constants as limits, while its boundary rows use the local copies,
 * so a changed constant shows up in both tests.
 */
#include "TesselCore/voice/SentRestoreCheck.h"

#include <cmath>

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Text = std::optional<std::string_view>;
// The times written out, so that the table below also pins the constants the callers pass.
constexpr double window = 0.4;
constexpr double echoTime = 0.15;

// Exact equality of doubles works here because both sides come from the same decimal literals.
TEST(SentRestoreCheck, WindowAndEchoAreTheStatedTimes) {
  EXPECT_EQ(SentRestoreCheck::window, 0.4);
  EXPECT_EQ(SentRestoreCheck::ownEcho, 0.15);
}

// Both time limits are strict: exactly 0.4 after re-marking or exactly 0.15 after the own edit
// gives false. Each false row breaks a single condition, so a failure points to that condition.
TEST(SentRestoreCheck, WholeFieldIsTheMarkedTextAgainSoonAfterReMarking) {
  const struct {
    const char* name;
    std::string_view marked;
    Text before, after;
    double sinceReMark, sinceOwnEdit;
    bool expected;
  } cases[] = {
      {"restored before the cursor", "今日は", "今日は", std::nullopt, 0.1, 1, true},
      {"restored around the cursor", "今日は", "今日", "は", 0.1, 1, true},
      {"at the window's end (strict)", "今日は", "今日は", std::nullopt, window, 1, false},
      {"just inside the window", "今日は", "今日は", std::nullopt, 0.39, 1, true},
      {"within the echo time", "今日は", "今日は", std::nullopt, 0.1, echoTime, false},
      {"just past the echo time", "今日は", "今日は", std::nullopt, 0.1, 0.16, true},
      {"more in the field", "今日は", "今日は。", std::nullopt, 0.1, 1, false},
      {"no marked text", "", std::nullopt, std::nullopt, 0.1, 1, false},
      {"time not a number", "今日は", "今日は", std::nullopt, std::nan(""), 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SentRestoreCheck::sentAndRestored(c.marked, c.before, c.after, c.sinceReMark,
                                                c.sinceOwnEdit, SentRestoreCheck::window,
                                                SentRestoreCheck::ownEcho),
              c.expected);
  }
}

} // namespace
} // namespace tessel
