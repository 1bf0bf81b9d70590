/*
 * Checks the texts for day words and for the current time against fixed moments, so nothing
 * depends on the clock. The same moment is read through calendars that differ in time zone or in
 * year rules, which shows that the calendar passed in decides the result. The last tests cover
 * readings that must not match, the caller's calendar staying unchanged, and moments out of reach.
 */
#include "TesselCore/words/DateWords.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TesselCore/testing/Calendars.h"

namespace tessel {
namespace {

using Texts = std::vector<std::string>;

// 2025-03-15 (a Saturday) 00:30 in Tokyo, still 2025-03-14 15:30 in UTC.
constexpr Moment tokyoMarch15{763659000};
// 2026-01-01 09:05 in Tokyo.
constexpr Moment tokyoNewYear0905{788918700};
// Steps in seconds, the unit in which a Moment is shifted here.
constexpr double minute = 60;
constexpr double hour = 3600;

// The locale names the calendar system outright, so the default locale of the machine cannot
// change the years.
std::unique_ptr<icu::Calendar> gregorianIn(const char* zone) {
  return test::calendarIn(zone, "ja_JP@calendar=gregorian");
}

TEST(DateWords, DayWordsInTheCalendarsTimeZone) {
  const auto tokyo = gregorianIn("Asia/Tokyo");
  const auto utc = gregorianIn("UTC");
  // The rows hold references to the calendars, so tokyo and utc must outlive the table.
  const struct {
    const char* reading;
    const icu::Calendar& calendar;
    Texts expected;
  } cases[] = {
      {"きょう", *tokyo, {"3月15日(土)", "3/15", "2025/03/15"}},
      {"きょう", *utc, {"3月14日(金)", "3/14", "2025/03/14"}},
      {"あした", *tokyo, {"3月16日(日)", "3/16", "2025/03/16"}},
      {"あす", *tokyo, {"3月16日(日)", "3/16", "2025/03/16"}},
      {"あさって", *tokyo, {"3月17日(月)", "3/17", "2025/03/17"}},
      {"きのう", *tokyo, {"3月14日(金)", "3/14", "2025/03/14"}},
      {"おととい", *utc, {"3月12日(水)", "3/12", "2025/03/12"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateWords::candidates(c.reading, tokyoMarch15, c.calendar), c.expected) << c.reading;
  }
}

TEST(DateWords, DayArithmeticCarriesIntoTheYearBefore) {
  const auto tokyo = gregorianIn("Asia/Tokyo");
  // Two days back from 1 January 2026 crosses both a month and a year, and the weekday, month and
  // year must all follow.
  EXPECT_EQ(DateWords::candidates("おととい", tokyoNewYear0905, *tokyo),
            (Texts{"12月30日(火)", "12/30", "2025/12/30"}));
  EXPECT_EQ(DateWords::candidates("きのう", tokyoNewYear0905, *tokyo),
            (Texts{"12月31日(水)", "12/31", "2025/12/31"}));
}

TEST(DateWords, AJapaneseCalendarGivesEraYears) {
  // Only the year differs from the Gregorian texts, and it is written without padding, as 7.
  const auto japanese = test::calendarIn("Asia/Tokyo", "ja_JP@calendar=japanese");
  // 2025 is the seventh year of Reiwa.
  EXPECT_EQ(DateWords::candidates("きょう", tokyoMarch15, *japanese),
            (Texts{"3月15日(土)", "3/15", "7/03/15"}));
}

TEST(DateWords, NowInHoursAndMinutes) {
  const auto tokyo = gregorianIn("Asia/Tokyo");
  const struct {
    Moment moment;
    Texts expected;
  } cases[] = {
      {tokyoNewYear0905, {"9:05", "9時5分"}},
      {tokyoNewYear0905 - 9 * hour - 5 * minute, {"0:00", "0時0分"}},
      {tokyoNewYear0905 + 14 * hour + 54 * minute, {"23:59", "23時59分"}},
  };
  // The moments are steps from 9:05: nine hours and five minutes back reaches midnight, and 14:54
  // forward reaches 23:59, the two ends of a day.
  for (const auto& c : cases) {
    EXPECT_EQ(DateWords::candidates("いま", c.moment, *tokyo), c.expected);
  }
  // 9:05 in Tokyo is 0:05 in UTC. The temporary calendar lives until the end of this statement,
  // long enough for the call.
  EXPECT_EQ(DateWords::candidates("いま", tokyoNewYear0905, *gregorianIn("UTC")),
            (Texts{"0:05", "0時5分"}));
}

TEST(DateWords, OtherReadingsGiveNothing) {
  const auto tokyo = gregorianIn("Asia/Tokyo");
  // Matching is exact: katakana, a trailing space or an added の is enough to miss.
  for (const char* reading : {"きょうの", "キョウ", "きょう ", "", "いまの", "あ"}) {
    EXPECT_EQ(DateWords::candidates(reading, tokyoMarch15, *tokyo), Texts{}) << reading;
  }
}

TEST(DateWords, TheCallersCalendarIsLeftAlone) {
  const auto tokyo = gregorianIn("Asia/Tokyo");
  UErrorCode status = U_ZERO_ERROR;
  // A known time, far from the moment passed below, makes any change to this calendar visible.
  // あさって is used because it needs both a new time and a shift by two days.
  tokyo->setTime(0, status);
  DateWords::candidates("あさって", tokyoMarch15, *tokyo);
  EXPECT_EQ(tokyo->getTime(status), 0);
}

TEST(DateWords, AMomentNoCalendarCanHold) {
  const auto tokyo = gregorianIn("Asia/Tokyo");
  // Not a number, infinite, and finite but far too large: a day word gives no texts for any of
  // them, whereas いま still gives its two.
  for (const double seconds :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    EXPECT_EQ(DateWords::candidates("きょう", Moment{seconds}, *tokyo), Texts{}) << seconds;
    // A time the calendar cannot give counts as 0:00.
    EXPECT_EQ(DateWords::candidates("いま", Moment{seconds}, *tokyo), (Texts{"0:00", "0時0分"}));
  }
}

} // namespace
} // namespace tessel
