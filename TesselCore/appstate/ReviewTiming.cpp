/*
 * Keeps a record of openings, questions, answers and ratings, and decides from it whether to ask
 * for a review or show the review card. The recording methods and merge change only the object in
 * memory; a caller loads a record, changes it and calls save to make the change last. The current
 * time and app version come in as arguments. Showing the question or the card must be reported
 * back through the matching mark method, because the checks themselves change nothing.
 */
#include "TesselCore/appstate/ReviewTiming.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/CalendarFields.h"

namespace tessel {
namespace {

constexpr std::string_view lineShownKeyPrefix = "tessel.reviewLine.shown.";

// "YYYY-MM-DD" of the moment in the calendar; a day the calendar cannot give has no fields.
std::string dayText(Moment now, const icu::Calendar& calendar) {
  // These stay 0 if the calendar gives no copy for the moment, and the text is then "0000-00-00".
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  if (const auto copy = calendarAt(calendar, now)) {
    year = calendarField(*copy, UCAL_YEAR).value_or(0);
    // ICU counts months from 0.
    month = calendarField(*copy, UCAL_MONTH).value_or(0) + 1;
    day = calendarField(*copy, UCAL_DATE).value_or(0);
  }
  // Large enough for the widest values: three numbers of up to 11 characters, two hyphens and the
  // terminator make 36.
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(day));
  return text;
}

void appendOnce(std::vector<std::string>& list, std::string_view text) {
  if (std::ranges::find(list, text) == list.end()) {
    list.emplace_back(text);
  }
}

// Both lists without repeats, in ascending byte (code point) order.
std::vector<std::string> sortedUnion(const std::vector<std::string>& a,
                                     const std::vector<std::string>& b) {
  std::vector<std::string> all = a;
  all.insert(all.end(), b.begin(), b.end());
  // unique removes only neighbouring repeats, so the sort must come first. The order is by bytes
  // and not by version number: "1.10" comes before "1.9".
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

std::optional<Moment> earlier(std::optional<Moment> a, std::optional<Moment> b) {
  // An absent moment never wins over a present one; the result is absent only when both are.
  if (!a || !b) {
    return a ? a : b;
  }
  return std::min(*a, *b);
}

std::optional<Moment> later(std::optional<Moment> a, std::optional<Moment> b) {
  if (!a || !b) {
    return a ? a : b;
  }
  return std::max(*a, *b);
}

// "1" for 1.0: the day count as the reason text writes it.
std::string decimal(double value) {
  char text[32];
  // %g drops trailing zeros, where std::to_string would write "1.000000".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

} // namespace

void ReviewTiming::recordOpen(Moment now, const icu::Calendar& calendar) {
  if (!firstOpen) {
    firstOpen = now;
  }
  std::string today = dayText(now, calendar);
  // Only the front entry is compared, so further openings on the same day add nothing. Keeping the
  // most recent day first relies on openings being recorded in the order of time.
  if (openDays.empty() || openDays.front() != today) {
    openDays.insert(openDays.begin(), std::move(today));
  }
  // New days go in at the front, so the resize drops the oldest one.
  if (openDays.size() > maxOpenDays) {
    openDays.resize(maxOpenDays);
  }
}

std::optional<std::string>
ReviewTiming::reasonNotToAsk(Moment now, std::string_view version, bool keyboardAdded,
                             std::optional<std::int64_t> typedKeys) const {
  // The checks run in a fixed order and the first that fails gives the reason. An answer blocks
  // the question in later versions too.
  if (answeredAt) {
    return std::string(alreadyAnswered);
  }
  if (!keyboardAdded) {
    return std::string(keyboardNotAdded);
  }
  // The limit is 1.0 * 86400 seconds: a difference of 86400 passes and 86399 does not. Without a
  // first opening the user counts as too new, so recordOpen has to run first.
  if (!firstOpen || now - *firstOpen < minimumDaysSinceFirstOpen * secondsPerDay) {
    return "使い始めて " + decimal(minimumDaysSinceFirstOpen) + " 日たっていない";
  }
  // A count of 99 gives this reason and 100 passes.
  if (typedKeys && *typedKeys < minimumTypedKeys) {
    return "打ったキーが " + std::to_string(minimumTypedKeys) + " 回未満（" +
           std::to_string(*typedKeys) + " 回）";
  }
  if (std::ranges::find(askedVersions, version) != askedVersions.end()) {
    return std::string(alreadyAskedInVersion);
  }
  return std::nullopt;
}

bool ReviewTiming::shouldAsk(Moment now, std::string_view version, bool keyboardAdded,
                             std::optional<std::int64_t> typedKeys) const {
  // Derived from the reason, so the decision and the diagnostic text cannot disagree.
  return !reasonNotToAsk(now, version, keyboardAdded, typedKeys);
}

void ReviewTiming::markAsked(Moment now, std::string_view version) {
  lastAsked = now;
  // This entry is what makes reasonNotToAsk refuse a second question in the same version.
  appendOnce(askedVersions, version);
}

void ReviewTiming::markAnswered(Moment now) {
  if (!answeredAt) {
    answeredAt = now;
  }
}

void ReviewTiming::markRated(Moment now) {
  // Overwrites an earlier rating, unlike markAnswered, so the cooldown runs from the latest one.
  // It leaves answeredAt alone.
  ratedAt = now;
}

bool ReviewTiming::showsReviewCard(const WhatsNew& news, Moment now) const {
  if (!news.isMajor()) {
    return false;
  }
  // The cooldown is 180 * 86400 = 15552000 seconds, and the card returns once exactly that much
  // has passed. Without a rating, a major version shows it at once.
  return !ratedAt || now - *ratedAt >= cooldownDays * secondsPerDay;
}

void ReviewTiming::markReviewCardShown(Moment now, std::string_view version) {
  appendOnce(reviewCardVersions, version);
  lastAsked = now;
  // The card counts as a question too, so reasonNotToAsk refuses to ask again in this version.
  appendOnce(askedVersions, version);
}

// An answer in either copy leaves the merged record answered, so the question stays blocked.
// Merging the same copy a second time changes nothing further.
void ReviewTiming::merge(const ReviewTiming& other) {
  firstOpen = earlier(firstOpen, other.firstOpen);
  askedVersions = sortedUnion(askedVersions, other.askedVersions);
  answeredAt = earlier(answeredAt, other.answeredAt);
  ratedAt = later(ratedAt, other.ratedAt);
  reviewCardVersions = sortedUnion(reviewCardVersions, other.reviewCardVersions);
}

std::optional<std::string> ReviewTiming::encoded() const {
  return serializeJson(writeFieldsInOrder(*this));
}

std::optional<ReviewTiming> ReviewTiming::decoded(std::string_view text) {
  return decodeJson<ReviewTiming>(text);
}

std::optional<ReviewTiming> ReviewTiming::load(const PreferenceSuite* suite) {
  if (suite == nullptr) {
    return std::nullopt;
  }
  const auto bytes = suite->bytes(sharedKey);
  // Missing data and data that does not decode look the same to the caller.
  return bytes ? decoded(toString(*bytes)) : std::nullopt;
}

bool ReviewTiming::save(PreferenceSuite* suite) const {
  if (suite == nullptr) {
    return false;
  }
  const auto text = encoded();
  // If encoding fails, set is not called and the stored record stays as it was.
  return text && suite->set(sharedKey, toBytes(*text));
}

// Each version gets its own key, so the count starts anew with an update: "1.2" gives
// "tessel.reviewLine.shown.1.2".
std::string ReviewTiming::lineShownKey(std::string_view version) {
  return std::string(lineShownKeyPrefix) + std::string(version);
}

} // namespace tessel
