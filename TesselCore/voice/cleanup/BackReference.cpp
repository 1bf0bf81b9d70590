/*
 * Parses a numbered back reference: the first digit, 1 to 9, is taken unconditionally, and each
 * later one only while the number so far is below the groups opened.
 */
#include "TesselCore/voice/cleanup/BackReference.h"

namespace tessel {

std::optional<std::int32_t> asciiDigit(char16_t unit) {
  if (unit < u'0' || unit > u'9') {
    return std::nullopt;
  }
  return unit - u'0';
}

std::optional<BackReference> readBackReference(const icu::UnicodeString& pattern,
                                               std::int32_t start, std::int32_t groupsBefore) {
  std::int32_t at = start + 1;
  const std::optional<std::int32_t> first =
      at < pattern.length() ? asciiDigit(pattern.charAt(at)) : std::nullopt;
  if (pattern.charAt(start) != u'\\' || !first || *first == 0) {
    return std::nullopt;
  }
  ++at;
  // With 12 groups, \13 starts as 1, takes the 3 because 1 < 12, and stops at 13 with end 3.
  BackReference reference{*first, at};
  // The number stays below groupsBefore * 10 + 10, which the pattern's length bounds.
  while (reference.group < groupsBefore && at < pattern.length()) {
    const std::optional<std::int32_t> digit = asciiDigit(pattern.charAt(at));
    if (!digit) {
      break;
    }
    reference.group = reference.group * decimalBase + *digit;
    reference.end = ++at;
  }
  return reference;
}

} // namespace tessel
