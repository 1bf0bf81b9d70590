#pragma once
// The month calendar offered as a conversion candidate when the reading names a day, a
// weekday, a month or a bare day number: whether to offer it, which month to show and which
// day to mark, how the day is written and read out, the cells of the month and how a height is
// shared between the title, the weekday row and the day rows. Draws nothing.
//
// Day arithmetic runs in one fixed calendar, the proleptic Gregorian calendar in UTC, by
// civil-date arithmetic; only `today` looks at a time zone (through ICU). Fields out of range
// are carried, never used as table indexes: month 13 of 2025 is January 2026, month 0 is
// December of the year before, day 0 is the last day of the month before, day 32 of January is
// 1 February. Years are held within ±1,000,000,000 (beyond it they stop at that bound), so no
// arithmetic overflows.
//
// Readings compare by canonical equivalence.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/timezone.h>

#include "TesselCore/base/Moment.h"

namespace tessel::CalendarCandidate {

struct Day {
  std::int64_t year = 0;
  std::int64_t month = 1; // 1 to 12
  std::int64_t day = 1;   // 1 to 31

  // Year, then month, then day.
  auto operator<=>(const Day&) const = default;

  // "2025-3-7": decimal, without leading zeros.
  std::string description() const;
};

struct Month {
  std::int64_t year = 0;
  std::int64_t month = 1; // 1 to 12

  bool operator==(const Month&) const = default;

  // The month `months` later (earlier when negative), with the year carried by floor division.
  Month adding(std::int64_t months) const;
};

// The month to show and the day to mark in it.
struct Target {
  Month month;
  std::optional<Day> mark;

  bool operator==(const Target&) const = default;
};

// Heights in points: the title row, the weekday row, one day row; `shrunk` when the day rows
// are lower than minCell.
struct Layout {
  double header = 0;
  double weekdays = 0;
  double cell = 0;
  bool shrunk = false;

  bool operator==(const Layout&) const = default;
};

// The lowest day row that counts as full size.
inline constexpr double minCell = 34;

// Day arithmetic.

// The day of the moment in the Gregorian calendar in that time zone. A moment that is not a
// number counts as the Unix epoch; moments beyond about 300,000 years from it are held there.
Day today(Moment now, const icu::TimeZone& timeZone);

// The day `days` after `day` (before it when negative).
Day adding(std::int64_t days, const Day& day);

// 0 (Sunday) to 6 (Saturday).
int weekday(const Day& day);

// 28 to 31.
int daysIn(const Month& month);

// Reading tests.

// The reading's numeral (one or two ASCII or full-width digits, no leading zero) when it is 1
// to 12.
std::optional<int> monthNumber(std::string_view reading);

// The reading's numeral when it is 13 to 31.
std::optional<int> dayNumber(std::string_view reading);

// A relative-day word, a month word, a weekday word, or a week prefix with an optional "の"
// and a weekday word. Numerals are not date words.
bool isDateWord(std::string_view reading);

// Whether to offer a calendar: never in a secure field; for numerals 1 to 31 and date words.
bool showsMark(std::string_view reading, bool secure);

// The month to show and the day to mark; absent for a reading that names no date.
std::optional<Target> target(std::string_view reading, const Day& today);

// The number to highlight: the numeral itself, else the marked day, else the month's number.
std::optional<std::int64_t> markNumber(std::string_view reading, const Day& today);

// Texts and grid.

// "3月15日（土）", with "2026年" first when the year is not today's.
std::string dateText(const Day& day, const Day& today);

// "3月15日 土曜日", with the year first when it is not today's.
std::string spokenLabel(const Day& day, const Day& today);

// "2025年3月", the numbers as given.
std::string title(const Month& month);

// The cells of the month (carried into range first), row by row from Sunday: an absent cell
// for each weekday before the 1st, then every day; the last row may be short.
std::vector<std::optional<Day>> grid(const Month& month);

// The number of week rows of the grid: 4 to 6.
int rows(const Month& month);

// Shares the height: header 15% held to 24..36, weekdays 8% held to 14..18, the rest split
// over `rows` (1 when fewer than 2), never below 0. A height that is not a number counts as 0.
Layout layout(double height, std::int64_t rows);

} // namespace tessel::CalendarCandidate
