/*
 * Checks that records survive a round trip through the line form, which malformed lines are turned
 * down, and when a fall row is written. Records are compared as whole values, so two swapped
 * fields show up wherever their figures differ.
 */
#include "TesselCore/appstate/KeyboardTrail.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessel {
namespace {

using Stage = KeyboardTrail::Stage;

// Both ends of the 64-bit range go through both directions. The smallest value has no positive
// counterpart, so a parser that read the digits first and negated them afterwards would fail on
// it.
TEST(KeyboardTrail, EncodesAndParsesBack) {
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  const struct {
    KeyboardTrail trail;
    std::string_view line;
  } cases[] = {
      {{Stage::starting, 100, 42, 512, 0}, "starting,100,42,512,0"},
      {{Stage::visible, -5, 0, -1, 3}, "visible,-5,0,-1,3"},
      {{Stage::hidden, max, min, 0, 0}, "hidden,9223372036854775807,-9223372036854775808,0,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.trail.encoded(), c.line);
    EXPECT_EQ(KeyboardTrail::parse(c.line), c.trail);
  }
}

// Some accepted lines are ones that encoded() would not write, so parsing and encoding again can
// change a line: "visible,+5,2,3,4" comes back as "visible,5,2,3,4".
TEST(KeyboardTrail, ParsingNeedsFiveGoodParts) {
  const struct {
    std::string_view line;
    std::optional<KeyboardTrail> trail;
  } cases[] = {
      {"visible,1,2,3,4,", KeyboardTrail{Stage::visible, 1, 2, 3, 4}}, // trailing comma
      {",visible,1,2,3,4", KeyboardTrail{Stage::visible, 1, 2, 3, 4}},
      {"visible,+5,2,3,4", KeyboardTrail{Stage::visible, 5, 2, 3, 4}},
      {"visible,,1,2,3", std::nullopt}, // a doubled comma leaves four parts
      {"visible,1,2,3", std::nullopt},
      {"visible,1,2,3,4,5", std::nullopt},
      {"Visible,1,2,3,4", std::nullopt},
      {"shown,1,2,3,4", std::nullopt},
      {"visible,1,12MB,3,4", std::nullopt},
      {"visible,1, 2,3,4", std::nullopt},
      {"visible,9223372036854775808,2,3,4", std::nullopt},
      {"visible,1,2,3,-9223372036854775809", std::nullopt},
      {"visible,1.5,2,3,4", std::nullopt},
      {"", std::nullopt},
      {",,,,", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(KeyboardTrail::parse(c.line), c.trail);
  }
}

TEST(KeyboardTrail, FallRowOnlyWhileNotHidden) {
  EXPECT_EQ((KeyboardTrail{Stage::visible, 100, 42, 512, 1}.fallRow(200)),
            "200,visible,100,42,512,1");
  // The time is written as given, with no check that it follows the trail's own: here -7 lies
  // before 1.
  EXPECT_EQ((KeyboardTrail{Stage::starting, 1, 2, 3, 4}.fallRow(-7)), "-7,starting,1,2,3,4");
  EXPECT_EQ((KeyboardTrail{Stage::hidden, 100, 42, 512, 1}.fallRow(200)), std::nullopt);
}

} // namespace
} // namespace tessel
