#pragma once
// When the host app asks the user for a review: at most once per app version, and only after
// the user has had a fair chance to try the keyboard. The record keeps what that needs (first
// opening, days of use, versions asked in, answer and rating) and is stored as JSON in a suite
// that keyboard and host app may each hold a copy of; `merge` reconciles two copies.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/calendar.h>

#include "TesselCore/appstate/WhatsNew.h"
#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/Moment.h"
#include "TesselCore/base/PreferenceSuite.h"

namespace tessel {

struct ReviewTiming {
  // The preference key of the record's JSON bytes.
  static constexpr std::string_view sharedKey = "tessel.reviewTiming";
  static constexpr double minimumDaysSinceFirstOpen = 1.0;
  static constexpr std::int64_t minimumTypedKeys = 100;
  // Days after a rating before a major version's what's-new screen carries the card again.
  static constexpr double cooldownDays = 180.0;
  // The most showings of the review line per app version (counted by the host).
  static constexpr std::int64_t lineMaxShows = 2;
  static constexpr double secondsPerDay = 86400;
  // The most days of use kept.
  static constexpr std::size_t maxOpenDays = 30;

  // Reasons not to ask, in the order the checks run.
  static constexpr std::string_view alreadyAnswered = "もう答えた";
  static constexpr std::string_view keyboardNotAdded = "キーボードが未追加";
  static constexpr std::string_view alreadyAskedInVersion = "この版ではもう出した";

  std::optional<Moment> firstOpen;
  // Days with an opening as "YYYY-MM-DD", most recent first.
  std::vector<std::string> openDays;
  // When the question or the review card was last shown.
  std::optional<Moment> lastAsked;
  // Versions in which the question or the card was shown.
  std::vector<std::string> askedVersions;
  // When the user first answered the question.
  std::optional<Moment> answeredAt;
  // When the user last rated the app.
  std::optional<Moment> ratedAt;
  // Versions whose what's-new screen showed the review card.
  std::vector<std::string> reviewCardVersions;

  // Notes an opening on the day of `now` in the calendar (the caller's calendar and zone; it is
  // not changed). A day field the calendar cannot give is written as 0.
  void recordOpen(Moment now, const icu::Calendar& calendar);

  // Why the question may not be asked now (a short Japanese text for diagnostics), or absent
  // when it may. An absent typedKeys (the caller does not know it) passes that check.
  std::optional<std::string> reasonNotToAsk(Moment now, std::string_view version,
                                            bool keyboardAdded,
                                            std::optional<std::int64_t> typedKeys) const;
  bool shouldAsk(Moment now, std::string_view version, bool keyboardAdded,
                 std::optional<std::int64_t> typedKeys) const;

  // The question was shown.
  void markAsked(Moment now, std::string_view version);
  // The user answered; only the first answer is kept.
  void markAnswered(Moment now);
  // The user rated the app.
  void markRated(Moment now);

  // Whether the what's-new screen of `news` carries the review card: only for a major version,
  // and not within cooldownDays of a rating.
  bool showsReviewCard(const WhatsNew& news, Moment now) const;
  // The card was shown.
  void markReviewCardShown(Moment now, std::string_view version);

  // Takes over the other copy's first opening and answer when earlier, its rating when later,
  // and its versions (as sorted unions); this copy's days of use and last question stay.
  void merge(const ReviewTiming& other);

  // The JSON text, members in declaration order; absent when a moment is not finite.
  std::optional<std::string> encoded() const;
  // A record from its JSON text: every member may be missing (empty or absent then), but a
  // member of the wrong type fails the record.
  static std::optional<ReviewTiming> decoded(std::string_view text);

  // The stored record; absent without a suite, without data or when it does not decode.
  static std::optional<ReviewTiming> load(const PreferenceSuite* suite);
  // Stores the record; false when there is no suite or it could not be encoded or stored.
  bool save(PreferenceSuite* suite) const;

  // The key under which the host counts the showings of the review line for a version.
  static std::string lineShownKey(std::string_view version);

  bool operator==(const ReviewTiming&) const = default;
};

// JSON: moments optional, lists defaulted to empty and always written.
template <>
inline constexpr auto jsonFields<ReviewTiming> = std::tuple{
    field("firstOpen", &ReviewTiming::firstOpen),
    defaultedField("openDays", &ReviewTiming::openDays),
    field("lastAsked", &ReviewTiming::lastAsked),
    defaultedField("askedVersions", &ReviewTiming::askedVersions),
    field("answeredAt", &ReviewTiming::answeredAt),
    field("ratedAt", &ReviewTiming::ratedAt),
    defaultedField("reviewCardVersions", &ReviewTiming::reviewCardVersions),
};

} // namespace tessel
