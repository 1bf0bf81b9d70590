#pragma once
// Corrected readings for the commonest typos of a flick keyboard: a forgotten small-kana,
// voiced (dakuten) or half-voiced (handakuten) key press after the base kana.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/RawEnum.h"

namespace tessel::TypoFixer {

enum class Kind { small, dakuten, handakuten };

// One corrected reading and the kind of each changed character, in the order of the changes.
struct Fix {
  std::string reading;
  std::vector<Kind> kinds;

  bool operator==(const Fix&) const = default;
};

// A character that could be a typo: its position in characters, its replacement, and how
// likely the typo is (higher is likelier).
struct Site {
  std::int64_t index = 0;
  std::string to;
  Kind kind = Kind::small;
  double prior = 0;

  bool operator==(const Site&) const = default;
};

// The possible typos of the reading, likeliest first; equal priors keep reading order.
std::vector<Site> sites(std::string_view reading);

// At most `limit` corrected readings, likeliest first, each changing at most `maxFixes`
// characters; never the reading itself, never one twice. A negative maxFixes counts as 0.
std::vector<Fix> fixes(std::string_view reading, std::int64_t limit, std::int64_t maxFixes);

} // namespace tessel::TypoFixer

namespace tessel {

template <>
inline constexpr auto rawCases<TypoFixer::Kind> = rawTable<TypoFixer::Kind>({
    {TypoFixer::Kind::small, "small"},
    {TypoFixer::Kind::dakuten, "dakuten"},
    {TypoFixer::Kind::handakuten, "handakuten"},
});

} // namespace tessel
