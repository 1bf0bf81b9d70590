#pragma once
// Spoken day words (きのう, あした, …) and いま as ready-written dates and times, computed from
// a moment in the caller's calendar: its time zone decides the day, and its rules the year (era
// years in a Japanese calendar).

#include <array>
#include <string>
#include <string_view>
#include <unicode/calendar.h>
#include <vector>

#include "TesselCore/base/Moment.h"

namespace tessel::DateWords {

// The word for "now", tested before the day words.
inline constexpr std::string_view nowWord = "いま";

// Weekday labels from Sunday.
inline constexpr std::array<std::string_view, 7> weekdayLabels = {"日", "月", "火", "水",
                                                                  "木", "金", "土"};

// For いま the time as 9:05 and 9時5分; for a day word (おととい, きのう, きょう, あした, あす,
// あさって) the shifted day as 3月15日(土), 3/15 and 2025/03/15; empty for any other reading
// (matched whole, not folded) and for a day the calendar cannot give. The calendar is not
// changed.
std::vector<std::string> candidates(std::string_view reading, Moment now,
                                    const icu::Calendar& calendar);

} // namespace tessel::DateWords
