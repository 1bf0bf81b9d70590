#pragma once
// A match of a clean-up pattern, as UTF-16 ranges of the text searched, and the replacing of
// matches by what a writer appends for each.

#include <cstdint>
#include <functional>
#include <vector>

#include <unicode/unistr.h>

namespace tessel {

// One match: the whole match and each capture group, as UTF-16 ranges; an unmatched group has
// start -1.
struct PatternMatch {
  struct Span {
    std::int32_t start = -1;
    std::int32_t end = -1;

    bool operator==(const Span&) const = default;
  };
  std::vector<Span> groups; // [0] is the whole match

  bool operator==(const PatternMatch&) const = default;

  std::int32_t start() const { return groups[0].start; }
  std::int32_t end() const { return groups[0].end; }
  // The text of group `index`, empty when it did not take part or does not exist.
  icu::UnicodeString group(const icu::UnicodeString& text, std::size_t index) const;
};

// What a replacement appends to the output for a match.
using MatchWriter = std::function<void(const PatternMatch&, icu::UnicodeString&)>;

// The text with each match, left to right, replaced by what `write` appends for it.
icu::UnicodeString replacedMatches(const icu::UnicodeString& text,
                                   const std::vector<PatternMatch>& matches,
                                   const MatchWriter& write);

} // namespace tessel
