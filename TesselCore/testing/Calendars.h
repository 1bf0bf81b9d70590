#pragma once
// Calendars for the tests of date rules: a locale's calendar in a named time zone.

#include <memory>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

namespace tessel::test {

// The calendar of `locale` (its "@calendar=" keyword chooses the calendar) in the time zone
// `zone`, such as "Asia/Tokyo"; fails the test when ICU cannot make it.
inline std::unique_ptr<icu::Calendar> calendarIn(const char* zone,
                                                 const char* locale = "en_US@calendar=gregorian") {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      icu::TimeZone::createTimeZone(zone), icu::Locale(locale), status));
  EXPECT_TRUE(U_SUCCESS(status)) << zone << " " << locale;
  return calendar;
}

} // namespace tessel::test
