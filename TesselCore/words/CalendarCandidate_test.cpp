/*
 * Pins the calendar candidate to worked values, from date arithmetic and the time zone through the
 * reading tests to the target, the texts, the grid and the layout. The table-driven tests print
 * the failing case. Today's date is passed in as a plain Day, so no result depends on the clock.
 * In the expected dates a week runs from Monday to Sunday, although the rows of the grid start on
 * Sunday.
 */
#include "TesselCore/words/CalendarCandidate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace tessel::CalendarCandidate {
namespace {

// These days sit on both sides of the rules for weeks: the 11th and 12th lie in the week from
// Monday 10 March, and Sunday the 16th closes that week instead of opening the next.
constexpr Day wednesday{2025, 3, 12};
constexpr Day sunday{2025, 3, 16};
constexpr Day tuesday{2025, 3, 11};

TEST(CalendarCandidate, DayArithmeticCarriesIntoMonthsAndYears) {
  EXPECT_EQ(adding(1, Day{2024, 12, 31}), (Day{2025, 1, 1}));
  EXPECT_EQ(adding(-1, Day{2024, 3, 1}), (Day{2024, 2, 29}));
  // 2100 is divisible by 100 but not by 400, so it has no 29 February.
  EXPECT_EQ(adding(-1, Day{2100, 3, 1}), (Day{2100, 2, 28}));
  // 2000 is divisible by 400 and has 366 days, so 365 days after 1 January is still the same year.
  EXPECT_EQ(adding(365, Day{2000, 1, 1}), (Day{2000, 12, 31}));
  EXPECT_EQ(weekday(Day{2025, 3, 1}), 6);
  EXPECT_EQ(weekday(Day{1970, 1, 1}), 4);
  // The Julian calendar had a Thursday here; Gregorian rules carried back give a Monday.
  EXPECT_EQ(weekday(Day{1582, 10, 4}), 1); // proleptic Gregorian
  EXPECT_EQ(daysIn(Month{2024, 2}), 29);
  EXPECT_EQ(daysIn(Month{2025, 2}), 28);
  EXPECT_EQ(daysIn(Month{2025, 4}), 30);
  EXPECT_EQ((Day{2025, 3, 7}).description(), "2025-3-7");
  EXPECT_LT((Day{2025, 2, 28}), (Day{2025, 3, 1}));
}

TEST(CalendarCandidate, MonthAddingUsesFloorDivision) {
  const struct {
    Month from;
    std::int64_t months;
    Month expected;
  } cases[] = {
      {{2025, 12}, 1, {2026, 1}}, {{2025, 1}, -1, {2024, 12}}, {{2025, 1}, -25, {2022, 12}},
      {{0, 1}, -1, {-1, 12}},     {{0, 1}, -13, {-2, 12}},     {{2025, 5}, 0, {2025, 5}},
      {{2025, 13}, 0, {2026, 1}},
  };
  // Counting months from 0, January 2025 less 25 is -25 = -3 * 12 + 11, so the year falls by 3 and
  // the month is December 2022. Division that truncates toward zero would leave a remainder of -1,
  // which is no month.
  for (const auto& item : cases) {
    EXPECT_EQ(item.from.adding(item.months), item.expected)
        << item.from.year << "-" << item.from.month << " + " << item.months;
  }
}

TEST(CalendarCandidate, OutOfRangeFieldsAreCarriedAndHugeOnesStayDefined) {
  EXPECT_EQ(daysIn(Month{2024, 14}), 28); // February 2025
  EXPECT_EQ(daysIn(Month{2025, 0}), 31);  // December 2024
  EXPECT_EQ(adding(0, Day{2025, 1, 32}), (Day{2025, 2, 1}));
  EXPECT_EQ(adding(0, Day{2025, 3, 0}), (Day{2025, 2, 28}));
  EXPECT_EQ(weekday(Day{2025, 13, 1}), weekday(Day{2026, 1, 1}));
  // Equal grids mean that the cells themselves hold January 2026, not month 13 of 2025.
  EXPECT_EQ(grid(Month{2025, 13}), grid(Month{2026, 1}));

  // Plain signed arithmetic on these limits would overflow, which is undefined in C++. Where no
  // exact date is meaningful, the checks ask just for a result in range, and the two discarded
  // calls need only return.
  constexpr auto big = std::numeric_limits<std::int64_t>::max();
  constexpr auto small = std::numeric_limits<std::int64_t>::min();
  const Day extreme{big, big, big};
  const int day = weekday(extreme);
  EXPECT_GE(day, 0);
  EXPECT_LE(day, 6);
  EXPECT_GE(daysIn(Month{small, small}), 28);
  EXPECT_EQ(adding(big, Day{2025, 1, 1}).year, 1'000'000'000);
  EXPECT_EQ(adding(small, Day{2025, 1, 1}).year, -1'000'000'000);
  EXPECT_EQ(adding(small, extreme).year, 1'000'000'000); // its day is held first
  (void)Month{big, small}.adding(big);
  (void)dateText(extreme, Day{});
  EXPECT_GE(rows(Month{small, big}), 4);
}

TEST(CalendarCandidate, TodayUsesTheGivenTimeZone) {
  // Tokyo is nine hours ahead, so there it is already 08:30 on the 16th.
  const auto evening = Moment::fromUnixTime(1742081400); // 2025-03-15 23:30 UTC
  const std::unique_ptr<icu::TimeZone> tokyo(icu::TimeZone::createTimeZone("Asia/Tokyo"));
  const std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
  EXPECT_EQ(today(evening, *tokyo), (Day{2025, 3, 16}));
  EXPECT_EQ(today(evening, *utc), (Day{2025, 3, 15}));
  EXPECT_EQ(today(Moment{std::nan("")}, *utc), (Day{1970, 1, 1}));
  // The number is 15 October 1582, 00:00 UTC, where ICU's Gregorian calendar by default changes
  // over from Julian dates. One day earlier must read as the 14th; with that changeover left in
  // place it would be 4 October.
  EXPECT_EQ(today(Moment::fromUnixTime(-12219292800.0 - 86400), *utc), (Day{1582, 10, 14}));
}

TEST(CalendarCandidate, NumeralsAreMonthOrDayNumbers) {
  const struct {
    std::string_view reading;
    std::optional<int> month;
    std::optional<int> day;
  } cases[] = {
      {"5", 5, {}},   {"５", 5, {}},    {"12", 12, {}}, {"１２", 12, {}}, {"13", {}, 13},
      {"31", {}, 31}, {"３１", {}, 31}, {"32", {}, {}}, {"123", {}, {}},  {"05", {}, {}},
      {"0", {}, {}},  {"０５", {}, {}}, {"", {}, {}},   {"5日", {}, {}},  {"٥", {}, {}},
  };
  // No numeral has both a month and a day value: 12 is the last month number and 13 the first day
  // number. None is a date word either, so showsMark has to accept numerals separately. The
  // Arabic-Indic five shows that being a Unicode digit is not enough.
  for (const auto& item : cases) {
    EXPECT_EQ(monthNumber(item.reading), item.month) << item.reading;
    EXPECT_EQ(dayNumber(item.reading), item.day) << item.reading;
    EXPECT_FALSE(isDateWord(item.reading)) << item.reading;
  }
}

TEST(CalendarCandidate, ShowsMarkForNumeralsAndDateWordsOutsideSecureFields) {
  const struct {
    std::string_view reading;
    bool shows;
  } cases[] = {
      {"5", true},
      {"31", true},
      {"32", false},
      {"05", false},
      {"きょう", true},
      {"らいげつ", true},
      {"かよう", true},
      {"か", true},
      {"もくようび", true},
      {"らいしゅうのど", true},
      {"せんしゅうげつようび", true},
      {"らいしゅうの", false},
      {"こんしゅう", false},
      {"らいしゅうのあした", false},
      {"あさっての", false},
      {"ようび", false},
  };
  // After a week prefix only a weekday word completes the reading, so a prefix with a bare の or
  // with あした is refused. The same readings are run again as secure, where even the accepted ones
  // must give false.
  for (const auto& item : cases) {
    EXPECT_EQ(showsMark(item.reading, false), item.shows) << item.reading;
    EXPECT_FALSE(showsMark(item.reading, true)) << item.reading;
  }
}

TEST(CalendarCandidate, TargetsAndMarkNumbers) {
  const Month march{2025, 3};
  // A numeral picks no month: 5 in March shows March, unmarked, and highlights 5. A month word
  // leaves the mark empty too, and its highlighted number is the month's.
  const struct {
    std::string_view reading;
    Day today;
    std::optional<Target> expected;
    std::optional<std::int64_t> markNumber;
  } cases[] = {
      {"5", wednesday, Target{march, {}}, 5},
      {"５", wednesday, Target{march, {}}, 5},
      {"31", wednesday, Target{march, {}}, 31},
      {"３１", wednesday, Target{march, {}}, 31},
      {"05", wednesday, {}, {}},
      {"0", wednesday, {}, {}},
      {"32", wednesday, {}, {}},
      {"123", wednesday, {}, {}},
      {"あした", Day{2025, 3, 31}, Target{{2025, 4}, Day{2025, 4, 1}}, 1},
      {"おととい", wednesday, Target{march, Day{2025, 3, 10}}, 10},
      {"せんしゅう", wednesday, Target{march, Day{2025, 3, 5}}, 5},
      {"らいげつ", Day{2025, 12, 20}, Target{{2026, 1}, {}}, 1},
      {"こんげつ", wednesday, Target{march, {}}, 3},
      {"こんしゅうのにちようび", wednesday, Target{march, Day{2025, 3, 16}}, 16},
      {"せんしゅうげつようび", wednesday, Target{march, Day{2025, 3, 3}}, 3},
      {"さらいしゅうのきんようび", wednesday, Target{march, Day{2025, 3, 28}}, 28},
      {"こんしゅうのげつようび", sunday, Target{march, Day{2025, 3, 10}}, 10},
      {"げつようび", sunday, Target{march, Day{2025, 3, 17}}, 17},
      {"かようび", tuesday, Target{march, Day{2025, 3, 18}}, 18},
      {"すい", tuesday, Target{march, Day{2025, 3, 12}}, 12},
      {"らいしゅうのにち", Day{2025, 3, 29}, Target{{2025, 4}, Day{2025, 4, 6}}, 6},
      {"にちよう", wednesday, Target{march, Day{2025, 3, 16}}, 16},
      {"ひがしきょう", wednesday, {}, {}},
  };
  // A weekday word alone means the next such day strictly after today, so かようび on Tuesday the 11th
  // gives the 18th. With a prefix it is counted from the week's Monday: さらいしゅうのきんようび on the 12th
  // is 10 + 14 + 4 = 28.
  for (const auto& item : cases) {
    EXPECT_EQ(target(item.reading, item.today), item.expected) << item.reading;
    EXPECT_EQ(markNumber(item.reading, item.today), item.markNumber) << item.reading;
  }
  // Readings compare canonically: ど with a combining mark is ど.
  EXPECT_EQ(target("と\u3099", tuesday), (Target{march, Day{2025, 3, 15}}));
}

TEST(CalendarCandidate, TextsOfADay) {
  // The second argument matters here for its year, 2025, which decides whether the year is
  // written.
  EXPECT_EQ(dateText(Day{2025, 3, 15}, wednesday), "3月15日（土）");
  EXPECT_EQ(dateText(Day{2026, 1, 2}, wednesday), "2026年1月2日（金）");
  EXPECT_EQ(spokenLabel(Day{2025, 3, 15}, wednesday), "3月15日 土曜日");
  EXPECT_EQ(spokenLabel(Day{2026, 1, 2}, wednesday), "2026年1月2日 金曜日");
  EXPECT_EQ(title(Month{2025, 3}), "2025年3月");
}

TEST(CalendarCandidate, GridStartsOnSundayAndEndsOnTheLastDay) {
  const auto march = grid(Month{2025, 3});
  ASSERT_EQ(march.size(), 37u);
  // Six absent cells are exactly those before Saturday the 1st, so none pads the end: 6 + 31 = 37
  // cells, which need a sixth row.
  EXPECT_EQ(std::count(march.begin(), march.end(), std::nullopt), 6);
  EXPECT_EQ(march[6], (Day{2025, 3, 1}));
  EXPECT_EQ(march.back(), (Day{2025, 3, 31}));
  EXPECT_EQ(rows(Month{2025, 3}), 6);

  const auto june = grid(Month{2025, 6}); // starts on a Sunday
  EXPECT_EQ(june.front(), (Day{2025, 6, 1}));
  EXPECT_EQ(june.size(), 30u);
  EXPECT_EQ(rows(Month{2025, 6}), 5);

  // This is the smallest grid: 28 days with no leading gap fill exactly four rows.
  EXPECT_EQ(grid(Month{2015, 2}).size(), 28u); // common year, 1 February a Sunday
  EXPECT_EQ(rows(Month{2015, 2}), 4);
}

TEST(CalendarCandidate, LayoutSharesTheHeight) {
  const struct {
    double height;
    std::int64_t rows;
    Layout expected;
  } cases[] = {
      {300, 5, {36, 18, 49.2, false}},      {200, 6, {30, 16, 154.0 / 6, true}},
      {200, 0, {30, 16, 154, false}},       {200, -3, {30, 16, 154, false}},
      {200, 1, {30, 16, 154, false}},       {30, 4, {24, 14, 0, true}},
      {std::nan(""), 4, {24, 14, 0, true}},
  };
  // At height 300 both top rows hit their upper limits, leaving (300 - 36 - 18) / 5 = 49.2. At 200
  // they are 30 and 16, and six rows get about 25.7 each, below minCell, hence shrunk. At 30 the
  // lower limits already take 38, so the cell stops at 0.
  for (const auto& item : cases) {
    const auto result = layout(item.height, item.rows);
    EXPECT_DOUBLE_EQ(result.header, item.expected.header) << item.height;
    EXPECT_DOUBLE_EQ(result.weekdays, item.expected.weekdays) << item.height;
    EXPECT_NEAR(result.cell, item.expected.cell, 1e-9) << item.height << " " << item.rows;
    EXPECT_EQ(result.shrunk, item.expected.shrunk) << item.height << " " << item.rows;
  }
}

} // namespace
} // namespace tessel::CalendarCandidate
