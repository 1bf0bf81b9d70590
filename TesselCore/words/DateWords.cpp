/*
 * Turns a whole reading into ready-written texts: the normalised reading is tested against the
 * word for now, then looked up in a table of day offsets. Both branches read their fields from a
 * calendar obtained for the moment. They treat failure differently: the time falls back to 0:00,
 * while a day that cannot be reached gives an empty list.
 */
#include "TesselCore/words/DateWords.h"

#include <cstdio>
#include <map>

#include "TesselCore/base/CalendarFields.h"
#include "TesselCore/base/Canonical.h"

namespace tessel::DateWords {
namespace {

// Day words and their offsets in days from the moment.
const std::map<std::string, int, std::less<>>& dayOffsets() {
  // Built once, on the first call. The transparent std::less<> lets find take a string_view
  // without making a std::string.
  static const std::map<std::string, int, std::less<>> offsets = {
      {"おととい", -2}, {"きのう", -1}, {"きょう", 0}, {"あした", 1}, {"あす", 1}, {"あさって", 2},
  };
  return offsets;
}

// ICU numbers weekdays from 1 (Sunday) and months from 0.
constexpr std::int32_t sunday = 1;
constexpr std::int32_t daysPerWeek = 7;

// Room for any two 32-bit numbers with their separators.
constexpr std::size_t formatBufferSize = 64;

// Each value is cast to int to match %d, so the format may hold no other kind of conversion.
template <class... Args> std::string formatted(const char* format, Args... values) {
  char text[formatBufferSize];
  std::snprintf(text, sizeof text, format, static_cast<int>(values)...);
  return text;
}

std::vector<std::string> timeWords(Moment now, const icu::Calendar& calendar) {
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  if (const auto copy = calendarAt(calendar, now)) {
    hour = calendarField(*copy, UCAL_HOUR_OF_DAY).value_or(0);
    minute = calendarField(*copy, UCAL_MINUTE).value_or(0);
  }
  return {formatted("%d:%02d", hour, minute), formatted("%d時%d分", hour, minute)};
}

std::vector<std::string> dayWords(int offset, Moment now, const icu::Calendar& calendar) {
  const auto day = calendarAt(calendar, now);
  if (day == nullptr) {
    return {};
  }
  UErrorCode status = U_ZERO_ERROR;
  // add carries into the month and year: 1 January less 2 days is 30 December.
  day->add(UCAL_DATE, offset, status);
  if (U_FAILURE(status)) {
    return {};
  }
  const std::int32_t year = calendarField(*day, UCAL_YEAR).value_or(0);
  const auto monthFromZero = calendarField(*day, UCAL_MONTH);
  // An unreadable month becomes 0, not January.
  const std::int32_t month = monthFromZero ? *monthFromZero + 1 : 0;
  const std::int32_t date = calendarField(*day, UCAL_DATE).value_or(0);
  const std::int32_t weekday = calendarField(*day, UCAL_DAY_OF_WEEK).value_or(sunday);
  // The double remainder keeps the index within 0 to 6 even for a negative difference; Saturday,
  // 7, gives 6.
  const auto label = weekdayLabels[static_cast<std::size_t>(
      ((weekday - sunday) % daysPerWeek + daysPerWeek) % daysPerWeek)];
  return {
      formatted("%d月%d日(", month, date) + std::string(label) + ")",
      formatted("%d/%d", month, date),
      formatted("%d/%02d/%02d", year, month, date),
  };
}

} // namespace

std::vector<std::string> candidates(std::string_view reading, Moment now,
                                    const icu::Calendar& calendar) {
  // Declared before key and kept as long, since key may view the text in it.
  std::string storage;
  const auto key = nfcView(reading, storage);
  if (key == nowWord) {
    return timeWords(now, calendar);
  }
  const auto found = dayOffsets().find(key);
  if (found == dayOffsets().end()) {
    return {};
  }
  return dayWords(found->second, now, calendar);
}

} // namespace tessel::DateWords
