#pragma once
// Crashes of the neural conversion engine in the current series, and whether the keyboard rests
// from the engine for now: each crash within a week of the previous one lengthens the rest.

#include <cstdint>

namespace tessel {

struct NeuralCrashGuard {
  // Seconds within which a crash continues the series.
  static constexpr double seriesWindow = 604800; // 7 days
  // Seconds of rest after one, two, and three or more crashes.
  static constexpr double restAfterOne = 3600;     // 1 hour
  static constexpr double restAfterTwo = 86400;    // 1 day
  static constexpr double restAfterThree = 604800; // 7 days

  std::int64_t count = 0; // crashes in the current series
  double lastCrash = 0;   // seconds, on the same clock as `now`

  // The record after a crash at `now`: the series goes on when the previous crash lies at most
  // seriesWindow back, and starts anew otherwise (also when the times cannot be compared).
  NeuralCrashGuard recordingCrash(double now) const;
  // True while the rest for `count` crashes has not passed since the last one.
  bool isResting(double now) const;

  bool operator==(const NeuralCrashGuard&) const = default;
};

} // namespace tessel
