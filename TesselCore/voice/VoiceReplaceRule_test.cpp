/*
 * Runs the replacement rule over one table: a row with everything in place, rows that take
 * conditions away, and rows on characters that can be written in two ways.
 */
#include "TesselCore/voice/VoiceReplaceRule.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Suffixes go by whole characters. か followed by U+3099 is the single character が, so a text
// ending in that pair does not end in か, while the one-scalar and two-scalar forms of が match each
// other.
TEST(VoiceReplaceRule, RawTextMustStillStandLastBeforeTheCursorOfTheSameDocument) {
  using Text = std::optional<std::string_view>;
  const struct {
    const char* name;
    std::string_view flushed;
    Text inserted, insertedDocument, document, before;
    std::string_view own;
    bool allowed;
  } cases[] = {
      {"all in place", "えーと今日は", "えーと今日は", "d1", "d1", "メモ：えーと今日は",
       "メモ：えーと今日は", true},
      {"empty flushed text", "", "", "d1", "d1", "", "", false},
      {"nothing recorded as inserted", "今日は", std::nullopt, "d1", "d1", "今日は", "今日は",
       false},
      {"something else inserted", "今日は", "今日", "d1", "d1", "今日は", "今日は", false},
      {"no document recorded", "今日は", "今日は", std::nullopt, "d1", "今日は", "今日は", false},
      {"no document now", "今日は", "今日は", "d1", std::nullopt, "今日は", "今日は", false},
      {"another document", "今日は", "今日は", "d1", "d2", "今日は", "今日は", false},
      {"no context before the cursor", "今日は", "今日は", "d1", "d1", std::nullopt, "今日は",
       false},
      {"typed after it", "今日は", "今日は", "d1", "d1", "今日は。", "今日は。", false},
      {"own text moved on", "今日は", "今日は", "d1", "d1", "今日は", "今日は。", false},
      {"canonically equal forms", "が", "か\u3099", "d1", "d1", "まか\u3099", "が", true},
      {"a mark after it makes another character", "か", "か", "d1", "d1", "か\u3099", "か", false},
  };
  for (const auto& c : cases) {
    // Puts the row's name into a failure message, since all rows share one assertion.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VoiceReplaceRule::allowed(c.flushed, c.inserted, c.insertedDocument, c.document,
                                        c.before, c.own),
              c.allowed);
  }
}

} // namespace
} // namespace tessel
