#pragma once
// Calendar fields of a moment, through the caller's icu::Calendar, which carries the time zone
// and the calendar's rules (era years in a Japanese calendar, for one). The caller's calendar
// is never changed: the work happens on a copy.

#include <cstdint>
#include <memory>
#include <optional>
#include <unicode/calendar.h>

#include "TesselCore/base/Moment.h"

namespace tessel {

// A copy of the calendar set to the moment; null when the moment is not finite, lies beyond
// what the calendar can hold, or the calendar cannot be copied.
std::unique_ptr<icu::Calendar> calendarAt(const icu::Calendar& calendar, Moment moment);

// The field of the calendar's current time (months count from 0, weekdays from 1 = Sunday, as
// ICU numbers them); absent when the calendar cannot give it.
std::optional<std::int32_t> calendarField(const icu::Calendar& calendar, UCalendarDateFields field);

} // namespace tessel
