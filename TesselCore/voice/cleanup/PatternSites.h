#pragma once
// The match sites of a pattern read off the pattern itself, so that no hand-written fact can
// fall behind a change of the pattern.
//
// The reader knows the ICU syntax the clean-up rules use: literals (with \uhhhh, \n, \Q…\E and
// escaped metacharacters), sets in brackets, \s and \d, ".", "^" and "$", groups (capturing and
// "(?:"), the look-arounds, alternation and the quantifiers ?, *, +, {n}, {n,} and {n,m} (lazy
// or possessive alike). From them it takes what holds for every match:
// - `starts`: the characters a match can begin with, or `words` when every match begins with
//   one of a list of literal words;
// - `behind`: the characters its leading look-behind (?<=…) allows before a match, with
//   `orTextStart` when it is (?:^|(?<=…));
// - `lead` and `anchor`: where the pattern is a sequence with an element that must match and
//   whose first characters none of the elements before it can hold, those elements' characters
//   and the element's first characters;
// - `needs`: the two smallest of the sets of which every match, or the text its look-arounds
//   read, holds a character (leaving out those that hold every start, which tell nothing more).
// A pattern that can match the empty text, or holds a construct the reader does not know (a
// back reference before the first character, flags, named groups, \p, \w…), has no sites:
// searched everywhere.

#include <memory>
#include <string_view>

#include "TesselCore/voice/cleanup/MatchSites.h"

namespace tessel {

// The sites of the pattern's matches, frozen; null when they cannot be read off it.
std::shared_ptr<const MatchSites> sitesOf(std::u16string_view pattern);

} // namespace tessel
