/*
 * Runs tables of host contexts and elapsed times through both checks, passing the library's own
 * echo constant. The tables mix cases that hold with cases that break a condition, and each row's
 * name goes into the trace.
 */
#include "TesselCore/voice/GhostAfterSend.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Text = std::optional<std::string_view>;
// The echo time written out, so that the tables below also pin the constant the callers pass.
constexpr double echo = 0.15;

TEST(GhostAfterSend, OwnEchoIsFifteenHundredthsOfASecond) {
  // Exact equality works because both sides come from the same literal.
  EXPECT_EQ(GhostAfterSend::ownEcho, 0.15);
}

TEST(GhostAfterSend, OnlyMarkedLeft) {
  // In the echo-time row the elapsed time equals the limit exactly, so it fails if the strict
  // comparison ever becomes >=.
  const struct {
    const char* name;
    std::string_view marked;
    Text before, after;
    bool hasText;
    double sinceOwnEdit;
    bool expected;
  } cases[] = {
      {"nothing shown around the cursor", "今日", std::nullopt, std::nullopt, true, 1, true},
      {"empty contexts count as nothing", "今日", "", "", true, 1, true},
      {"within the echo time (strict)", "今日", std::nullopt, std::nullopt, true, echo, false},
      {"just past the echo time", "今日", std::nullopt, std::nullopt, true, 0.16, true},
      {"host says the field is empty", "今日", std::nullopt, std::nullopt, false, 1, false},
      {"no marked text", "", std::nullopt, std::nullopt, true, 1, false},
      {"text before the cursor", "今日", "x", std::nullopt, true, 1, false},
      {"text after the cursor", "今日", std::nullopt, "x", true, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GhostAfterSend::onlyMarkedLeft(c.marked, c.before, c.after, c.hasText, c.sinceOwnEdit,
                                             GhostAfterSend::ownEcho),
              c.expected);
  }
}

TEST(GhostAfterSend, IsGhost) {
  // The second row sets a precomposed character against its base letter plus a combining mark,
  // which a byte comparison would call different. In the last row the before-text and the marked
  // text are both empty and so equal; only the check for marked text makes it false.
  const struct {
    const char* name;
    std::string_view marked;
    Text before, after;
    double sinceOwnEdit;
    bool expected;
  } cases[] = {
      {"only the marked text", "今日", "今日", std::nullopt, 1, true},
      {"canonically the marked text", "が", "か\u3099", "", 1, true},
      {"no context before", "今日", std::nullopt, "", 1, false},
      {"more before", "今日", "は今日", std::nullopt, 1, false},
      {"text after", "今日", "今日", "は", 1, false},
      {"within the echo time", "今日", "今日", std::nullopt, echo, false},
      {"just past the echo time", "今日", "今日", std::nullopt, 0.16, true},
      {"no marked text", "", "", std::nullopt, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GhostAfterSend::isGhost(c.marked, c.before, c.after, c.sinceOwnEdit,
                                      GhostAfterSend::ownEcho),
              c.expected);
  }
}

} // namespace
} // namespace tessel
