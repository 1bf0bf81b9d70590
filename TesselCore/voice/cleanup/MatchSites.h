#pragma once
// Where the matches of a clean-up pattern can lie: the facts that let a search skip the places,
// and the texts, that cannot hold a match.

#include <memory>
#include <string_view>
#include <vector>

#include <unicode/uniset.h>
#include <unicode/unistr.h>

namespace tessel {

// Where the matches of a pattern can lie, so that a search tries only those places and skips
// a text that cannot hold a match. Facts of the pattern, read off it by `sitesOf`
// (`PatternSites.h`) or, for a word alternation, taken from its words: every match is non-empty and
// begins with a character of `starts`, or with one of `words` when there are any; when `lead` is
// not empty, a match is characters of `lead` up to a character of `anchor` (a set that shares none
// with `lead`) and then goes on as it will; when `behind` is not empty, the character before a
// match is one of `behind` (its look-behind asks so), or, with `orTextStart`, the match begins the
// text; and a text with no character of one of the `needs` sets has no match. The searches of
// `PatternCompiler.h` then find exactly the matches that a search of every place finds (how, and
// the bound that engine errors set, is said there). (ICU's own search tests a character class at
// each place, or runs the whole pattern there when it begins with a look-behind.)
struct MatchSites {
  icu::UnicodeSet starts;
  std::vector<icu::UnicodeString> words;
  icu::UnicodeSet lead;
  icu::UnicodeSet anchor;
  icu::UnicodeSet behind;
  bool orTextStart = false;
  std::vector<icu::UnicodeSet> needs;
};

// The sites, frozen; the start set is the first characters of the words when there are words.
std::shared_ptr<const MatchSites> matchSites(MatchSites sites);

// The set of a built-in ICU set pattern ("[0-9０-９]"); a pattern that does not compile stops
// the process, as builtInPattern does.
icu::UnicodeSet builtInSet(std::u16string_view pattern, std::string_view ruleSet);

// The first characters of the words.
icu::UnicodeSet firstCharacters(const std::vector<icu::UnicodeString>& words);

// Whether the text has a character of every `needs` set of the sites.
bool mayMatch(const MatchSites& sites, const icu::UnicodeString& text);

} // namespace tessel
