/*
 * Checks that calendarAt reads a moment in the zone of the calendar it is given, leaves that
 * calendar alone, and returns null for moments the calendar cannot hold.
 */
#include "TesselCore/base/CalendarFields.h"

#include <gtest/gtest.h>

#include <limits>

#include "TesselCore/testing/Calendars.h"

namespace tessel {
namespace {

// 2025-03-15 00:30 in Tokyo, 2025-03-14 15:30 in UTC.
constexpr Moment march15Tokyo{763659000};

TEST(CalendarFields, FieldsOfTheMomentInTheCalendarsZoneOnACopy) {
  const auto tokyo = test::calendarIn("Asia/Tokyo");
  const auto utc = test::calendarIn("UTC");
  UErrorCode status = U_ZERO_ERROR;
  // A known time, so that the last check can tell whether calendarAt moved the caller's calendar.
  tokyo->setTime(0, status);

  const auto inTokyo = calendarAt(*tokyo, march15Tokyo);
  ASSERT_NE(inTokyo, nullptr);
  EXPECT_EQ(calendarField(*inTokyo, UCAL_DATE), 15);
  EXPECT_EQ(calendarField(*inTokyo, UCAL_HOUR_OF_DAY), 0);
  EXPECT_EQ(calendarField(*inTokyo, UCAL_DAY_OF_WEEK), UCAL_SATURDAY);
  const auto inUtc = calendarAt(*utc, march15Tokyo);
  ASSERT_NE(inUtc, nullptr);
  // The same moment is nine hours earlier on the clock in UTC, which is still the day before.
  EXPECT_EQ(calendarField(*inUtc, UCAL_DATE), 14);
  EXPECT_EQ(calendarField(*inUtc, UCAL_MONTH), UCAL_MARCH);

  EXPECT_EQ(tokyo->getTime(status), 0);
}

TEST(CalendarFields, NoCalendarForMomentsItCannotHold) {
  const auto tokyo = test::calendarIn("Asia/Tokyo");
  // NaN and infinity stop at the finiteness check. 1e300 is still finite in milliseconds, so it
  // reaches the calendar and is refused there.
  for (const double seconds : {std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
    EXPECT_EQ(calendarAt(*tokyo, Moment{seconds}), nullptr) << seconds;
  }
  // Far moments within the calendar's range must still work.
  EXPECT_NE(calendarAt(*tokyo, Moment::distantFuture()), nullptr);
  EXPECT_NE(calendarAt(*tokyo, Moment::distantPast()), nullptr);
}

} // namespace
} // namespace tessel
