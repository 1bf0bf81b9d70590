#pragma once
// The match sites of a pattern read off the pattern itself, so that no hand-written fact can
// fall behind a change of the pattern.
//
// The reader knows the ICU syntax the clean-up rules use: literals (with \Q…\E, after which a
// quantifier applies to the last quoted character alone), sets in brackets and the escapes that
// stand for characters (\s \d \w \h \v and their complements, \p{…}, \uhhhh, \x{…}, \N{…},
// escaped metacharacters), which it reads as ICU's regular expressions do (`BracketSet.h`: "$" in
// brackets is a character, && and -- are operators), ".", "^" and "$", groups (capturing and
// "(?:"), numbered back references (`BackReference.h`: \10 after ten groups is the tenth), the
// look-arounds, alternation and the quantifiers ?, *, +, {n}, {n,} and {n,m} (lazy or possessive
// alike). From them it takes what holds for every match:
// - `starts`: the characters a match can begin with, or `words` when every match begins with
//   one of a list of literal words;
// - `behind`: the characters its leading look-behind (?<=…) allows before a match, with
//   `orTextStart` when it is (?:^|(?<=…));
// - `lead` and `anchor`: where the pattern is a sequence with an element that must match and
//   whose first characters none of the elements before it can hold, those elements' characters
//   and the element's first characters;
// - `needs`: the two smallest of the sets of which every match, or the text its look-arounds
//   read, holds a character (leaving out those that hold every start, which tell nothing more).
// The flags the pattern is compiled with are part of what it reads: UREGEX_MULTILINE makes "^" a
// line start, and the flags that change what the characters match (UREGEX_CASE_INSENSITIVE,
// UREGEX_COMMENTS, UREGEX_LITERAL, …) leave the pattern without sites.
// A pattern that can match the empty text, repeats a piece that can match the empty text (ICU's
// loops can go round it without reading a character, saving a backtracking state each time, so
// that a try at a place no match begins at can fill ICU's stack), or holds a construct the reader
// does not know or a set it is not sure of (a back reference before the first character, inline
// flags, named groups, \b, an octal escape, a property only ICU's regular expressions name…),
// or a lone surrogate as a character (ICU compares characters in a row unit by unit, so that one
// matches half of a pair and a match may begin or end inside a pair), has no sites: searched
// everywhere.

#include <cstdint>
#include <memory>
#include <string_view>

#include <unicode/regex.h>

#include "TesselCore/voice/cleanup/MatchSites.h"

namespace tessel {

// The sites of the compiled pattern's matches, read off its source and its flags, frozen; null
// when they cannot be read off it.
std::shared_ptr<const MatchSites> sitesOf(const icu::RegexPattern& pattern);

// The same for a pattern's source and the flags (UREGEX_…) it is compiled with.
std::shared_ptr<const MatchSites> sitesOf(std::u16string_view pattern, std::uint32_t flags);

} // namespace tessel
