/*
 * Turns a reading such as a number or a date word into the month to show and the day to mark, and
 * supplies the grid, texts and sizes for drawing it. target makes that decision, and markNumber
 * reduces its answer to one number. Date arithmetic runs on a count of days since 1970-01-01:
 * carried puts the month in range, dayNumber counts and dayFromNumber turns the count back into a
 * date. Only today deals with a moment and a time zone; the rest works on the values passed in,
 * and nothing is kept between calls.
 */
#include "TesselCore/words/CalendarCandidate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <unicode/gregocal.h>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Rounding.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::CalendarCandidate {
namespace {

// Every day number and month total stays far inside 64 bits within these bounds.
constexpr std::int64_t yearLimit = 1'000'000'000;
constexpr std::int64_t monthLimit = yearLimit * 12;
// 400 is more than the 366 days of the longest year, so the limit in days reaches past the limit
// in years.
constexpr std::int64_t dayLimit = yearLimit * 400;
constexpr std::int64_t monthsPerYear = 12;
constexpr std::int64_t daysPerWeek = 7;
// Days from 0000-03-01 to 1970-01-01, and the weekday of 1970-01-01 (a Thursday).
constexpr std::int64_t epochShift = 719468;
constexpr std::int64_t epochWeekday = 4;
constexpr double secondsPerDay = 86400;
constexpr double millisecondsPerSecond = 1000;
// ICU's calendars work within about ±5.8 million years; moments are held well inside.
constexpr double momentLimitSeconds = 1e13;

// The unit of value depends on the table: days in relativeDays, months in monthWords, weeks in
// weekPrefixes.
struct Offset {
  std::string_view reading;
  std::int64_t value;
};

// A week word standing alone moves the date by whole weeks and keeps the weekday; followed by a
// weekday it is read through weekPrefixes.
constexpr std::array<Offset, 9> relativeDays{{{"おととい", -2},
                                              {"きのう", -1},
                                              {"きょう", 0},
                                              {"あした", 1},
                                              {"あす", 1},
                                              {"あさって", 2},
                                              {"せんしゅう", -7},
                                              {"らいしゅう", 7},
                                              {"さらいしゅう", 14}}};
constexpr std::array<Offset, 2> monthWords{{{"こんげつ", 0}, {"らいげつ", 1}}};
// Tried in this order.
constexpr std::array<Offset, 4> weekPrefixes{
    {{"さらいしゅう", 2}, {"らいしゅう", 1}, {"こんしゅう", 0}, {"せんしゅう", -1}}};
// The index is the weekday number, 0 for Sunday, as returned by weekday. weekdayLabels must keep
// the same order.
constexpr std::array<std::string_view, 7> weekdayReadings{"にち", "げつ", "か", "すい",
                                                          "もく", "きん", "ど"};
constexpr std::array<std::string_view, 7> weekdayLabels{"日", "月", "火", "水", "木", "金", "土"};
constexpr std::string_view weekdaySuffixLong = "ようび";
constexpr std::string_view weekdaySuffixShort = "よう";
constexpr std::string_view linkingNo = "の";

constexpr char32_t fullWidthZero = U'\uFF10';
constexpr char32_t fullWidthNine = U'\uFF19';
constexpr std::size_t maxNumeralLength = 2;
// 1 to 12 are read as months and 13 to 31 as days, so no number means both.
constexpr int lastMonthNumber = 12;
constexpr int firstDayNumber = 13;
constexpr int lastDayNumber = 31;

constexpr double headerShare = 0.15;
constexpr double headerMin = 24;
constexpr double headerMax = 36;
constexpr double weekdaysShare = 0.08;
constexpr double weekdaysMin = 14;
constexpr double weekdaysMax = 18;

// Division in C++ rounds towards zero, which would put negative values in the wrong year or era:
// -1 / 12 is 0, but here it gives -1.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// For a positive b the result is from 0 to b - 1, also for a negative a: -1 and 12 give 11.
constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) {
  return a - floorDiv(a, b) * b;
}

// Year and month 1..12 with the month's overflow carried into the year.
Month carried(std::int64_t year, std::int64_t month) {
  // Counting from zero makes the carry a plain division: month 14 of 2024 becomes 13, which is one
  // year and a rest of 1, so February 2025. Month 0 becomes December of the year before.
  const std::int64_t zeroBased = std::clamp(month, -monthLimit, monthLimit) - 1;
  const std::int64_t carriedYear =
      std::clamp(year, -yearLimit, yearLimit) + floorDiv(zeroBased, monthsPerYear);
  return {std::clamp(carriedYear, -yearLimit, yearLimit), floorMod(zeroBased, monthsPerYear) + 1};
}

bool isLeapYear(std::int64_t year) {
  return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0);
}

// The month must already be 1 to 12, as carried returns it; other values would index outside the
// table.
int daysInCarried(const Month& month) {
  static constexpr std::array<int, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const auto index = static_cast<std::size_t>(month.month - 1);
  return month.month == 2 && isLeapYear(month.year) ? 29 : lengths[index];
}

// Days since 1970-01-01 of a carried year and month and a day of that month (any value).
std::int64_t dayNumber(const Month& month, std::int64_t day) {
  // Counts years from March, so the leap day is the last day of a year and does not shift the
  // months after it.
  const std::int64_t y = month.month <= 2 ? month.year - 1 : month.year;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t shiftedMonth = month.month > 2 ? month.month - 3 : month.month + 9;
  // Gives the days before a month in a year that starts in March: 0 for March, 31 for April, 61
  // for May.
  const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 146097 is the number of days in 400 years. A day outside the month simply moves the count, so
  // day 0 is the last day of the month before. For 1970-01-01 the era is 4 and the day of the era
  // 135080, and 584388 + 135080 - 719468 is 0.
  return era * 146097 + dayOfEra - epochShift + (std::clamp(day, -dayLimit, dayLimit) - 1);
}

std::int64_t dayNumber(const Day& day) {
  return dayNumber(carried(day.year, day.month), day.day);
}

// The reverse of dayNumber. A number beyond the supported years is held at the first or last day
// of that range.
Day dayFromNumber(std::int64_t number) {
  const std::int64_t lowest = dayNumber(Month{-yearLimit, 1}, 1);
  const std::int64_t highest = dayNumber(Month{yearLimit, 12}, 31);
  const std::int64_t z = std::clamp(number, lowest, highest) + epochShift;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing by 365, so that the last day of a leap year does not
  // count as the next year.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  // Shifted months 10 and 11 are January and February, which belong to the following calendar
  // year; the return line adds that year.
  const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The value of a numeral reading: one or two characters, each an ASCII or full-width digit,
// not starting with 0.
std::optional<int> numeral(std::string_view reading) {
  const auto length = graphemeCount(reading);
  if (length == 0 || length > maxNumeralLength) {
    return std::nullopt;
  }
  int value = 0;
  bool first = true;
  // The length test counts characters and this loop scalars, so a digit with a combining mark
  // passes the first and fails here.
  for (char32_t scalar : scalars(reading)) {
    if (scalar >= fullWidthZero && scalar <= fullWidthNine) {
      scalar = U'0' + (scalar - fullWidthZero);
    }
    if (scalar < U'0' || scalar > U'9' || (first && scalar == U'0')) {
      return std::nullopt;
    }
    first = false;
    // At most two digits (one scalar per character here), so no overflow.
    value = std::min(value * 10 + static_cast<int>(scalar - U'0'), 1000);
  }
  return value;
}

template <std::size_t N>
std::optional<std::int64_t> lookUp(const std::array<Offset, N>& table, std::string_view nfc) {
  // Compares bytes, so the reading must be normalised by the caller: ど written as two scalars
  // would not match.
  for (const auto& entry : table) {
    if (entry.reading == nfc) {
      return entry.value;
    }
  }
  return std::nullopt;
}

// 0 to 6 for にち, にちよう, にちようび and the others.
std::optional<std::int64_t> weekdayIndex(std::string_view nfc) {
  for (std::size_t index = 0; index < weekdayReadings.size(); ++index) {
    const auto reading = weekdayReadings[index];
    if (nfc.starts_with(reading)) {
      const auto rest = nfc.substr(reading.size());
      // The rest must match whole, so a longer word that only starts like a weekday is refused.
      if (rest.empty() || rest == weekdaySuffixLong || rest == weekdaySuffixShort) {
        return static_cast<std::int64_t>(index);
      }
    }
  }
  return std::nullopt;
}

struct WeekWord {
  std::int64_t weeks;
  std::int64_t weekday;
};

// A week prefix, an optional "の" and a weekday word; the first prefix that gives one wins.
std::optional<WeekWord> weekWord(std::string_view nfc) {
  // さらいしゅうのど gives 2 weeks and weekday 6. A prefix without a weekday gives nothing, which is why
  // こんしゅう alone is no date word.
  for (const auto& prefix : weekPrefixes) {
    if (!nfc.starts_with(prefix.reading)) {
      continue;
    }
    auto rest = nfc.substr(prefix.reading.size());
    if (rest.starts_with(linkingNo)) {
      rest.remove_prefix(linkingNo.size());
    }
    if (const auto index = weekdayIndex(rest)) {
      return WeekWord{prefix.value, *index};
    }
  }
  return std::nullopt;
}

// Shows the month of the marked day, which may differ from today's month.
Target targetOfMark(const Day& mark) {
  return {Month{mark.year, mark.month}, mark};
}

std::string yearPrefix(const Day& day, const Day& today) {
  return day.year == today.year ? std::string() : std::to_string(day.year) + "年";
}

std::string monthAndDay(const Day& day) {
  return std::to_string(day.month) + "月" + std::to_string(day.day) + "日";
}

} // namespace

std::string Day::description() const {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

Month Month::adding(std::int64_t months) const {
  // Counts months from year 0 so that one division carries the year: 2024-12 plus 1 gives 24288 +
  // 11 + 1 = 24300, which is year 2025 and month 1. The clamps keep the sum within 64 bits.
  const std::int64_t total = std::clamp(year, -yearLimit, yearLimit) * monthsPerYear +
                             (std::clamp(month, -monthLimit, monthLimit) - 1) +
                             std::clamp(months, -2 * monthLimit, 2 * monthLimit);
  const std::int64_t newYear = floorDiv(total, monthsPerYear);
  return {newYear, total - monthsPerYear * newYear + 1};
}

Day today(Moment now, const icu::TimeZone& timeZone) {
  // NaN needs its own branch, because clamp would hand it through unchanged.
  const double unixSeconds =
      std::isnan(now.seconds) ? 0
                              : std::clamp(now.unixTime(), -momentLimitSeconds, momentLimitSeconds);
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(timeZone, status);
  if (U_SUCCESS(status)) {
    // Proleptic, as the day arithmetic is: no Julian dates before 1582.
    calendar.setGregorianChange(-momentLimitSeconds * 2 * millisecondsPerSecond, status);
    calendar.setTime(unixSeconds * millisecondsPerSecond, status);
    // The extended year runs through 0 into negative numbers, as the day arithmetic does; the
    // plain year field would count within an era.
    const auto year = calendar.get(UCAL_EXTENDED_YEAR, status);
    const auto month = calendar.get(UCAL_MONTH, status);
    const auto day = calendar.get(UCAL_DATE, status);
    // ICU calls do nothing once the status holds an error, so one test covers all the calls above.
    if (U_SUCCESS(status)) {
      // ICU counts months from 0.
      return {year, month + 1, day};
    }
  }
  // Without ICU's calendar, the day in UTC.
  return dayFromNumber(saturatedInt64(std::floor(unixSeconds / secondsPerDay)));
}

Day adding(std::int64_t days, const Day& day) {
  // Passing through the day count carries months and years: 2024-02-28 plus 2 gives 2024-03-01.
  return dayFromNumber(dayNumber(day) + std::clamp(days, -dayLimit, dayLimit));
}

int weekday(const Day& day) {
  // Day 0 is a Thursday and gives 4. floorMod keeps days before 1970 within 0 to 6.
  return static_cast<int>(floorMod(dayNumber(day) + epochWeekday, daysPerWeek));
}

int daysIn(const Month& month) {
  return daysInCarried(carried(month.year, month.month));
}

std::optional<int> monthNumber(std::string_view reading) {
  // A leading zero is already refused by numeral, so 05 is no month.
  const auto value = numeral(reading);
  return value && *value >= 1 && *value <= lastMonthNumber ? value : std::nullopt;
}

std::optional<int> dayNumber(std::string_view reading) {
  const auto value = numeral(reading);
  return value && *value >= firstDayNumber && *value <= lastDayNumber ? value : std::nullopt;
}

bool isDateWord(std::string_view reading) {
  const auto nfc = nfcKey(reading);
  return lookUp(relativeDays, nfc) || lookUp(monthWords, nfc) || weekdayIndex(nfc) || weekWord(nfc);
}

bool showsMark(std::string_view reading, bool secure) {
  // Answers before the reading is looked at.
  if (secure) {
    return false;
  }
  return monthNumber(reading) || dayNumber(reading) || isDateWord(reading);
}

std::optional<Target> target(std::string_view reading, const Day& today) {
  const Month current{today.year, today.month};
  // A number shows today's month without a mark, whatever its value; markNumber returns the number
  // itself.
  if (monthNumber(reading) || dayNumber(reading)) {
    return Target{current, std::nullopt};
  }
  const auto nfc = nfcKey(reading);
  if (const auto days = lookUp(relativeDays, nfc)) {
    return targetOfMark(adding(*days, today));
  }
  if (const auto months = lookUp(monthWords, nfc)) {
    return Target{current.adding(*months), std::nullopt};
  }
  const std::int64_t todayWeekday = weekday(today);
  // With today a Wednesday (3), らいしゅうのげつ gives 7 - 2 + 0 = 5 days, the Monday of next week. Adding
  // 6 before the remainder makes Monday 0 and Sunday 6.
  if (const auto word = weekWord(nfc)) {
    // Weeks run Monday to Sunday here.
    const std::int64_t days = daysPerWeek * word->weeks - (todayWeekday + 6) % daysPerWeek +
                              (word->weekday + 6) % daysPerWeek;
    return targetOfMark(adding(days, today));
  }
  if (const auto index = weekdayIndex(nfc)) {
    // The next such day strictly after today.
    const std::int64_t ahead = (*index - todayWeekday + daysPerWeek) % daysPerWeek;
    // 0 means today's own weekday, which moves on a full week. On a Friday (5), げつ (1) gives (1 -
    // 5 + 7) % 7 = 3 days.
    return targetOfMark(adding(ahead == 0 ? daysPerWeek : ahead, today));
  }
  return std::nullopt;
}

std::optional<std::int64_t> markNumber(std::string_view reading, const Day& today) {
  // Takes numbers straight from the reading, since their target holds neither the number nor a
  // mark.
  if (const auto value = numeral(reading); value && *value >= 1 && *value <= lastDayNumber) {
    return *value;
  }
  const auto found = target(reading, today);
  if (!found) {
    return std::nullopt;
  }
  // A word for a month has no marked day and gives the month number instead: らいげつ in December
  // gives 1.
  return found->mark ? found->mark->day : found->month.month;
}

// The day should be a real date: weekday would carry an overflow, but the text prints the fields
// as they are.
std::string dateText(const Day& day, const Day& today) {
  const auto label = weekdayLabels[static_cast<std::size_t>(weekday(day))];
  return yearPrefix(day, today) + monthAndDay(day) + "（" + std::string(label) + "）";
}

std::string spokenLabel(const Day& day, const Day& today) {
  const auto label = weekdayLabels[static_cast<std::size_t>(weekday(day))];
  return yearPrefix(day, today) + monthAndDay(day) + " " + std::string(label) + "曜日";
}

std::string title(const Month& month) {
  return std::to_string(month.year) + "年" + std::to_string(month.month) + "月";
}

std::vector<std::optional<Day>> grid(const Month& month) {
  const auto shown = carried(month.year, month.month);
  const int lead = weekday(Day{shown.year, shown.month, 1});
  const int days = daysInCarried(shown);
  // Empty cells stand for the weekdays before the first, in weeks that start on Sunday: a month
  // starting on a Wednesday gets three. The last week is not filled up.
  std::vector<std::optional<Day>> cells(static_cast<std::size_t>(lead));
  for (int day = 1; day <= days; ++day) {
    cells.push_back(Day{shown.year, shown.month, day});
  }
  return cells;
}

int rows(const Month& month) {
  const auto shown = carried(month.year, month.month);
  const int cells = weekday(Day{shown.year, shown.month, 1}) + daysInCarried(shown);
  // Rounds up to full weeks: 3 empty cells and 31 days make 34 cells and 5 rows, while 28 days
  // from a Sunday make 4.
  return (cells + static_cast<int>(daysPerWeek) - 1) / static_cast<int>(daysPerWeek);
}

// Header and weekday line take their share within fixed bounds, and the rows divide what is left.
// A height of 300 with 5 rows gives 36, 18 and (300 - 54) / 5 = 49.2.
Layout layout(double height, std::int64_t rows) {
  const double h = std::isnan(height) ? 0 : height;
  Layout result;
  result.header = std::clamp(h * headerShare, headerMin, headerMax);
  result.weekdays = std::clamp(h * weekdaysShare, weekdaysMin, weekdaysMax);
  // Zero or negative rows count as one, so the division cannot fail.
  const double divisor = rows >= 2 ? static_cast<double>(rows) : 1;
  // On a very small height the two fixed minimums exceed the space, and the cell is then 0 rather
  // than negative.
  result.cell = std::max((h - result.header - result.weekdays) / divisor, 0.0);
  result.shrunk = result.cell < minCell;
  return result;
}

} // namespace tessel::CalendarCandidate
