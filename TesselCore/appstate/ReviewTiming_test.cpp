/*
 * Pins how a ReviewTiming record gathers openings, askings, answers and ratings, and turns them
 * into a decision to ask for a review or a Japanese sentence giving the reason not to. Time is
 * passed in as a Moment and the day comes from a calendar the caller supplies, so results do not
 * depend on the machine's clock or zone. Later tests cover merging two records, the JSON form and
 * storage in a preference suite.
 */
#include "TesselCore/appstate/ReviewTiming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/testing/Calendars.h"

namespace tessel {
namespace {

constexpr double day = 86400;
// 2026-01-05 00:30 in Tokyo, 2026-01-04 15:30 UTC.
constexpr Moment tokyoJanuary5{789233400.0};

// A record that passes every check but the one under test.
ReviewTiming readyRecord(Moment now) {
  // Only firstOpen is set: two days back clears the one-day wait, and the empty askedVersions and
  // absent answeredAt block nothing.
  ReviewTiming timing;
  timing.firstOpen = now - 2 * day;
  return timing;
}

// Some cases break several conditions at once to fix which reason wins. The answered record also
// lacks the keyboard and has 0 keys, yet reports the answer; the empty record without a keyboard
// reports the keyboard, not the first day. An unknown key count does not block, while a known one
// under 100 does and is quoted as given, even -3.
TEST(ReviewTiming, ReasonsInCheckOrder) {
  const Moment now{1'000'000'000};
  const struct {
    const char* name;
    ReviewTiming timing;
    bool keyboardAdded;
    std::optional<std::int64_t> typedKeys;
    std::optional<std::string> reason;
  } cases[] = {
      {"new record", ReviewTiming{}, true, std::nullopt, "使い始めて 1 日たっていない"},
      {"answered wins over keyboard", ReviewTiming{.answeredAt = now - 5 * day}, false, 0,
       "もう答えた"},
      {"keyboard not added", ReviewTiming{}, false, std::nullopt, "キーボードが未追加"},
      {"one second short of a day", ReviewTiming{.firstOpen = now - 86399}, true, std::nullopt,
       "使い始めて 1 日たっていない"},
      {"exactly a day", ReviewTiming{.firstOpen = now - 86400}, true, std::nullopt, std::nullopt},
      {"99 keys", readyRecord(now), true, 99, "打ったキーが 100 回未満（99 回）"},
      {"negative keys", readyRecord(now), true, -3, "打ったキーが 100 回未満（-3 回）"},
      {"100 keys", readyRecord(now), true, 100, std::nullopt},
      {"keys unknown", readyRecord(now), true, std::nullopt, std::nullopt},
      {"asked in this version",
       ReviewTiming{.firstOpen = now - 2 * day, .askedVersions = {"1.0", "2.0"}}, true, 500,
       "この版ではもう出した"},
      {"only rated and asked long ago",
       ReviewTiming{.firstOpen = now - 2 * day,
                    .lastAsked = now - day,
                    .askedVersions = {"1.0"},
                    .ratedAt = now - day},
       true, 500, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.timing.reasonNotToAsk(now, "2.0", c.keyboardAdded, c.typedKeys), c.reason);
    EXPECT_EQ(c.timing.shouldAsk(now, "2.0", c.keyboardAdded, c.typedKeys), !c.reason);
  }
}

TEST(ReviewTiming, FirstDayCountsFromTheFirstOpening) {
  const auto calendar = test::calendarIn("Asia/Tokyo");
  ReviewTiming timing;
  const Moment t = tokyoJanuary5;
  timing.recordOpen(t, *calendar);
  timing.recordOpen(t + 3 * day, *calendar); // a later opening does not move firstOpen
  EXPECT_EQ(timing.firstOpen, t);
  // The wait is elapsed time from firstOpen, not a change of calendar day: 86399 s is too early
  // and 86400 s is enough.
  EXPECT_EQ(timing.reasonNotToAsk(t + 86399, "1.0", true, std::nullopt),
            "使い始めて 1 日たっていない");
  EXPECT_EQ(timing.reasonNotToAsk(t + 86400, "1.0", true, std::nullopt), std::nullopt);
}

TEST(ReviewTiming, AskedVersionsBlockOnlyThatVersion) {
  const Moment now{5'000'000};
  ReviewTiming timing = readyRecord(now);
  timing.markAsked(now, "2.0");
  // A second asking in the same version moves lastAsked but adds no duplicate to the list.
  timing.markAsked(now + 10, "2.0");
  EXPECT_EQ(timing.askedVersions, std::vector<std::string>{"2.0"});
  EXPECT_EQ(timing.lastAsked, now + 10);
  EXPECT_EQ(timing.reasonNotToAsk(now, "2.0", true, 200), "この版ではもう出した");
  // lastAsked lies 10 s after now and still does not block 2.1, so it is the version list that
  // decides.
  EXPECT_EQ(timing.reasonNotToAsk(now, "2.1", true, 200), std::nullopt);
}

TEST(ReviewTiming, OpenDaysKeepTheThirtyMostRecent) {
  const auto calendar = test::calendarIn("Asia/Tokyo");
  ReviewTiming timing;
  timing.recordOpen(tokyoJanuary5, *calendar);
  timing.recordOpen(tokyoJanuary5 + 3600, *calendar); // same day
  EXPECT_EQ(timing.openDays, std::vector<std::string>{"2026-01-05"});

  // With January 5 already recorded, offsets 1 to 30 make 31 distinct days, one over the limit.
  // The list is newest first, so February 4 stands in front and January 5 falls off the end.
  for (int offset = 1; offset <= 30; ++offset) {
    timing.recordOpen(tokyoJanuary5 + offset * day, *calendar);
  }
  ASSERT_EQ(timing.openDays.size(), 30U);
  EXPECT_EQ(timing.openDays.front(), "2026-02-04");
  EXPECT_EQ(timing.openDays.back(), "2026-01-06");
  // firstOpen is kept apart from the list, so it survives after its day is dropped.
  EXPECT_EQ(timing.firstOpen, tokyoJanuary5);
}

TEST(ReviewTiming, DayIsTakenInTheCallersZoneWithoutChangingTheCalendar) {
  const auto utc = test::calendarIn("UTC");
  // ICU calls do nothing when handed a status that already holds an error, so it starts at
  // U_ZERO_ERROR.
  UErrorCode status = U_ZERO_ERROR;
  // A known time to compare with afterwards: recordOpen must leave the caller's calendar where it
  // was.
  utc->setTime(0, status);
  ReviewTiming timing;
  timing.recordOpen(tokyoJanuary5, *utc);
  EXPECT_EQ(timing.openDays, std::vector<std::string>{"2026-01-04"});
  EXPECT_EQ(utc->getTime(status), 0);

  // A moment the calendar cannot place gives a day of zeros, and a record that does not encode.
  ReviewTiming broken;
  broken.recordOpen(Moment{std::nan("")}, *utc);
  EXPECT_EQ(broken.openDays, std::vector<std::string>{"0000-00-00"});
  EXPECT_EQ(broken.encoded(), std::nullopt);
  MemorySuite suite;
  EXPECT_FALSE(broken.save(&suite));
  // A failed save leaves no key behind in the suite.
  EXPECT_EQ(suite.keys(), std::vector<std::string>{});
}

// answeredAt is set once and later answers are ignored, while ratedAt follows the latest rating,
// from which the card's cooldown runs.
TEST(ReviewTiming, AnswerKeepsTheFirstAndRatingTheLast) {
  ReviewTiming timing;
  timing.markAnswered(Moment{10});
  timing.markAnswered(Moment{20});
  timing.markRated(Moment{10});
  timing.markRated(Moment{20});
  EXPECT_EQ(timing.answeredAt, Moment{10});
  EXPECT_EQ(timing.ratedAt, Moment{20});
}

TEST(ReviewTiming, ReviewCardOnlyForMajorVersionsAndAfterTheCooldown) {
  const WhatsNew major{.id = "2.0"};
  const WhatsNew minor{.id = "2.1"};
  const Moment rated{1'000'000};
  ReviewTiming timing;
  EXPECT_TRUE(timing.showsReviewCard(major, rated));
  EXPECT_FALSE(timing.showsReviewCard(minor, rated));
  timing.markRated(rated);
  // The cooldown is 180 days from ratedAt: day 179 is too early, day 180 is enough. An unrated
  // record has no wait, and a minor version gets no card even after 400 days.
  EXPECT_FALSE(timing.showsReviewCard(major, rated + 179 * day));
  EXPECT_TRUE(timing.showsReviewCard(major, rated + 180 * day));
  EXPECT_FALSE(timing.showsReviewCard(minor, rated + 400 * day));

  // Having shown the card does not enter the decision, but counts as asking in that version.
  timing.markReviewCardShown(rated + 200 * day, "2.0");
  timing.markReviewCardShown(rated + 201 * day, "2.0");
  EXPECT_TRUE(timing.showsReviewCard(major, rated + 201 * day));
  EXPECT_EQ(timing.reviewCardVersions, std::vector<std::string>{"2.0"});
  EXPECT_EQ(timing.askedVersions, std::vector<std::string>{"2.0"});
  EXPECT_EQ(timing.lastAsked, rated + 201 * day);
}

// The earlier firstOpen and answeredAt and the later ratedAt win, here 40 over 50 and 300 over
// 200. The receiving record keeps its own openDays and lastAsked, even though the other has a
// later 90. Version lists become a sorted union without duplicates, compared as text, which puts
// 10.0 before 9.0.
TEST(ReviewTiming, MergeTakesEachFieldByItsRule) {
  ReviewTiming mine{.firstOpen = Moment{50},
                    .openDays = {"2026-01-05"},
                    .lastAsked = Moment{70},
                    .askedVersions = {"2.1", "1.5"},
                    .ratedAt = Moment{300},
                    .reviewCardVersions = {"9.0"}};
  const ReviewTiming theirs{.firstOpen = Moment{40},
                            .openDays = {"2026-01-06", "2026-01-05"},
                            .lastAsked = Moment{90},
                            .askedVersions = {"3.0", "2.1"},
                            .answeredAt = Moment{80},
                            .ratedAt = Moment{200},
                            .reviewCardVersions = {"10.0", "9.0"}};
  mine.merge(theirs);
  EXPECT_EQ(mine, (ReviewTiming{.firstOpen = Moment{40},
                                .openDays = {"2026-01-05"},
                                .lastAsked = Moment{70},
                                .askedVersions = {"1.5", "2.1", "3.0"},
                                .answeredAt = Moment{80},
                                .ratedAt = Moment{300},
                                .reviewCardVersions = {"10.0", "9.0"}}));

  ReviewTiming empty;
  empty.merge(ReviewTiming{});
  EXPECT_EQ(empty, ReviewTiming{});
  ReviewTiming answered{.answeredAt = Moment{5}};
  answered.merge(ReviewTiming{.answeredAt = Moment{3}, .ratedAt = Moment{1}});
  EXPECT_EQ(answered.answeredAt, Moment{3});
  EXPECT_EQ(answered.ratedAt, Moment{1});
}

// Absent moments are left out but empty lists are written. Whole seconds keep a decimal part, 2
// becoming 2.0.
TEST(ReviewTiming, JsonIsWrittenInMemberOrder) {
  EXPECT_EQ(ReviewTiming{}.encoded(),
            R"({"openDays":[],"askedVersions":[],"reviewCardVersions":[]})");
  const ReviewTiming full{.firstOpen = Moment{1.5},
                          .openDays = {"2026-01-05"},
                          .lastAsked = Moment{2},
                          .askedVersions = {"2.0"},
                          .answeredAt = Moment{3},
                          .ratedAt = Moment{-4},
                          .reviewCardVersions = {"2.0"}};
  EXPECT_EQ(full.encoded(), R"({"firstOpen":1.5,"openDays":["2026-01-05"],"lastAsked":2.0,)"
                            R"("askedVersions":["2.0"],"answeredAt":3.0,"ratedAt":-4.0,)"
                            R"("reviewCardVersions":["2.0"]})");
  EXPECT_EQ(ReviewTiming::decoded(*full.encoded()), full);
}

// A missing or null member takes its default and an unknown one is ignored. One value of the wrong
// type rejects the whole record, as does a root that is not an object.
TEST(ReviewTiming, DecodingToleratesMissingMembersButNotWrongTypes) {
  const struct {
    const char* text;
    std::optional<ReviewTiming> expected;
  } cases[] = {
      {R"({"firstOpen":12})", ReviewTiming{.firstOpen = Moment{12}}},
      {R"({})", ReviewTiming{}},
      {R"({"openDays":null,"ratedAt":null,"other":"x"})", ReviewTiming{}},
      {R"({"firstOpen":"yesterday"})", std::nullopt},
      {R"({"askedVersions":"2.0"})", std::nullopt},
      {R"({"askedVersions":[2.0]})", std::nullopt},
      {R"([])", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReviewTiming::decoded(c.text), c.expected);
  }
}

TEST(ReviewTiming, LoadsAndSavesThroughAnOptionalSuite) {
  EXPECT_EQ(ReviewTiming::load(nullptr), std::nullopt);
  EXPECT_FALSE(ReviewTiming{}.save(nullptr));

  MemorySuite suite;
  EXPECT_EQ(ReviewTiming::load(&suite), std::nullopt);
  const ReviewTiming timing{.firstOpen = Moment{7}, .askedVersions = {"1.0"}};
  ASSERT_TRUE(timing.save(&suite));
  EXPECT_EQ(ReviewTiming::load(&suite), timing);

  suite.set(ReviewTiming::sharedKey, toBytes("{\"firstOpen\":"));
  EXPECT_EQ(ReviewTiming::load(&suite), std::nullopt);
  // The JSON itself is valid; it is refused because the suite holds it as text where load expects
  // bytes.
  suite.set(ReviewTiming::sharedKey, R"({"firstOpen":7})"); // a text, not data
  EXPECT_EQ(ReviewTiming::load(&suite), std::nullopt);
}

TEST(ReviewTiming, LineShownKeyEndsInTheVersion) {
  EXPECT_EQ(ReviewTiming::lineShownKey("2.0"), "tessel.reviewLine.shown.2.0");
  EXPECT_EQ(ReviewTiming::lineShownKey(""), "tessel.reviewLine.shown.");
}

} // namespace
} // namespace tessel
