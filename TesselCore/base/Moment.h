#pragma once
// An absolute moment: seconds since 2001-01-01 00:00:00 UTC, as stored records write it.

#include <compare>
#include <functional>

namespace tessel {

struct Moment {
  double seconds = 0; // since 2001-01-01 00:00:00 UTC

  // Seconds from the Unix epoch to the reference date.
  static constexpr double unixEpochOffset = 978307200.0;

  static constexpr Moment fromUnixTime(double unixSeconds) {
    return {unixSeconds - unixEpochOffset};
  }
  constexpr double unixTime() const { return seconds + unixEpochOffset; }

  // Far before and after any real time, as the platform's distant past and future.
  static constexpr Moment distantPast() { return {-63114076800.0}; }
  static constexpr Moment distantFuture() { return {63113904000.0}; }

  // The system clock, now.
  static Moment now();

  constexpr Moment operator+(double interval) const { return {seconds + interval}; }
  constexpr Moment operator-(double interval) const { return {seconds - interval}; }
  // Seconds from `earlier` to this moment.
  constexpr double operator-(Moment earlier) const { return seconds - earlier.seconds; }

  // clang-tidy 14 takes the defaulted comparison's literal 0 for a null pointer.
  constexpr auto operator<=>(const Moment&) const = default; // NOLINT(modernize-use-nullptr)
};

// A source of the current moment; the system clock unless a test injects another.
using Clock = std::function<Moment()>;

} // namespace tessel
