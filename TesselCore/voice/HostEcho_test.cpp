/*
 * Checks the comparison of current and saved context with one table of pairs around the cursor.
 */
#include "TesselCore/voice/HostEcho.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Text = std::optional<std::string_view>;

TEST(HostEcho, ShorterOrLongerStretchesOfTheSameTextAreUnchanged) {
  // Stretches are cut or extended at the end away from the cursor: 日は is the end of 今日は, and で the
  // beginning of です. The last row lacks only the combining mark U+3099 of the saved text, which
  // makes it another character, so it must not match.
  const struct {
    const char* name;
    Text before, after;
    std::string_view savedBefore, savedAfter;
    bool expected;
  } cases[] = {
      {"the same", "今日は", "です", "今日は", "です", true},
      {"shorter on both sides", "日は", "で", "今日は", "です", true},
      {"longer on both sides", "ああ今日は", "ですね", "今日は", "です", true},
      {"before changed", "今日が", "です", "今日は", "です", false},
      {"after changed", "今日は", "だ", "今日は", "です", false},
      {"saved before empty, now not", "今日は", "です", "", "です", false},
      {"now before empty, saved not", std::nullopt, "です", "今日は", "です", false},
      {"both befores empty", std::nullopt, "です", "", "です", false},
      {"both befores empty, afters too", "", std::nullopt, "", "", false},
      {"empty after on both sides", "今日は", std::nullopt, "今日は", "", true},
      {"empty after now, saved not", "今日は", std::nullopt, "今日は", "です", false},
      {"whole characters only", "今日か", "", "今日か\u3099", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HostEcho::unchanged(c.before, c.after, c.savedBefore, c.savedAfter), c.expected);
  }
}

} // namespace
} // namespace tessel
