#pragma once
// Doubles to integers without undefined behaviour: a value that is not a number, or that lies
// beyond the 64-bit range, never reaches a plain conversion.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tessel {

// The value without its fraction, held to the 64-bit range: not-a-number gives 0, values beyond
// either end (infinities included) give that end.
constexpr std::int64_t saturatedInt64(double value) {
  // 2^63 is exactly representable; every double below it and at or above -2^63 converts.
  constexpr double limit = 9223372036854775808.0;
  if (value != value) {
    return 0;
  }
  if (value >= limit) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (value < -limit) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(value);
}

// The nearest integer, halves away from zero, held to the 64-bit range as saturatedInt64 does.
inline std::int64_t roundedInt64(double value) {
  return saturatedInt64(std::round(value));
}

} // namespace tessel
