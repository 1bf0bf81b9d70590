#pragma once
// A numbered back reference (\1, \10) as ICU's regular expressions read it. Where its digits end
// depends on the groups before it: ICU takes a further digit while the number read so far is
// below the count of capturing groups opened before the reference, so that after ten groups \10
// refers to the tenth and \100 is the tenth followed by "0", while after one group \10 is the
// first followed by "0". Only ASCII digits count.

#include <cstdint>
#include <optional>

#include <unicode/unistr.h>

namespace tessel {

struct BackReference {
  std::int32_t group = 0; // may name a group that opens later in the pattern
  std::int32_t end = 0;   // the index just past its last digit
};

// ICU's patterns write their numbers (back references, the counts of intervals) in ASCII digits
// alone: a digit of another script is a character to match.
inline constexpr std::int32_t decimalBase = 10;

// The value of the ASCII digit `unit`; absent for any other unit.
std::optional<std::int32_t> asciiDigit(char16_t unit);

// The back reference whose backslash is at `start`, after `groupsBefore` capturing groups have
// opened (whether or not they have closed); absent when no digit 1 to 9 follows the backslash.
std::optional<BackReference> readBackReference(const icu::UnicodeString& pattern,
                                               std::int32_t start, std::int32_t groupsBefore);

} // namespace tessel
