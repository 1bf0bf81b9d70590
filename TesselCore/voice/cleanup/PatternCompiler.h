#pragma once
// The one compiler of the voice rule sets' regular expressions (ICU syntax) and the small
// searching and replacing helpers they share. Rule sets work in icu::UnicodeString and convert
// at their edges; offsets are UTF-16 units.
//
// A compiled pattern is immutable and shared; each search makes its own matcher, since a
// matcher is not thread-safe and keeps a reference to its input. An engine error during a
// search or a replacement (stack or time limit) leaves the text unchanged.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/regex.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

namespace tessel {

using Pattern = std::shared_ptr<const icu::RegexPattern>;

// A compiled pattern, or ICU's description of why the pattern did not compile.
struct CompiledPattern {
  Pattern pattern;   // null when the pattern did not compile
  std::string error; // empty when it compiled
};

// Compiles an ICU pattern with ICU's flags (UREGEX_…, 0 for none).
CompiledPattern compilePattern(std::u16string_view pattern, std::uint32_t options = 0);

// Where a built-in pattern is defined. The defaults take the caller's file and line, as
// std::source_location would (which clang 14 with libstdc++ 12, the fuzz build, lacks).
struct DefinedAt {
  const char* file;
  unsigned line;
};

// A built-in pattern of a rule set: compiled, or the process stops with ICU's error, the rule
// set's name, and the file and line of the definition. Call it where the pattern is defined;
// helpers that build rules pass on a DefinedAt of their own caller.
Pattern builtInPattern(std::u16string_view pattern, std::string_view ruleSet,
                       DefinedAt where = {__builtin_FILE(), __builtin_LINE()});

// Where the matches of a pattern can lie, so that a search tries only those places and skips
// a text that cannot hold a match. Written beside the pattern by whoever writes it, as facts of
// the pattern: every match is non-empty and begins with a character of `starts`, or with one
// of `words` when there are any; when `lead` is not empty, a match is characters of `lead` up
// to a character of `anchor` (a set that shares none with `lead`) and then goes on as it will;
// and a text with no character of one of the `needs` sets has no match. The searches below
// then find exactly the matches that a search of every place finds. (ICU's own search tests a
// character class at each place, or runs the whole pattern there when it begins with a
// look-behind.)
struct MatchSites {
  icu::UnicodeSet starts;
  std::vector<icu::UnicodeString> words;
  icu::UnicodeSet lead;
  icu::UnicodeSet anchor;
  std::vector<icu::UnicodeSet> needs;
};

// The sites, frozen; the start set is the first characters of the words when there are words.
std::shared_ptr<const MatchSites> matchSites(MatchSites sites);

// The set of a built-in ICU set pattern ("[0-9０-９]"); a pattern that does not compile stops
// the process, as builtInPattern does.
icu::UnicodeSet builtInSet(std::u16string_view pattern, std::string_view ruleSet);

// The first characters of the words.
icu::UnicodeSet firstCharacters(const std::vector<icu::UnicodeString>& words);

// Sites from built-in set patterns.
std::shared_ptr<const MatchSites> builtInSites(std::u16string_view starts,
                                               std::initializer_list<std::u16string_view> needs,
                                               std::string_view ruleSet);

// Whether the text has a character of every `needs` set of the sites.
bool mayMatch(const MatchSites& sites, const icu::UnicodeString& text);

// A pattern and the template that replaces each of its matches ("$1" inserts group 1), with the
// sites of its matches when they are known (null: searched everywhere).
struct PatternRule {
  Pattern pattern;
  icu::UnicodeString replacement;
  std::shared_ptr<const MatchSites> sites;
};

// One match: the whole match and each capture group, as UTF-16 ranges; an unmatched group has
// start -1.
struct PatternMatch {
  struct Span {
    std::int32_t start = -1;
    std::int32_t end = -1;
  };
  std::vector<Span> groups; // [0] is the whole match

  std::int32_t start() const { return groups[0].start; }
  std::int32_t end() const { return groups[0].end; }
  // The text of group `index`, empty when it did not take part or does not exist.
  icu::UnicodeString group(const icu::UnicodeString& text, std::size_t index) const;
};

// Replaces every non-overlapping match, left to right; on an engine error the text stays.
void replaceAll(const icu::RegexPattern& pattern, icu::UnicodeString& text,
                const icu::UnicodeString& replacement);
void replaceAll(const PatternRule& rule, icu::UnicodeString& text);

// The same, trying only the places that the sites allow; the text stays when it cannot match.
void replaceAll(const icu::RegexPattern& pattern, icu::UnicodeString& text,
                const icu::UnicodeString& replacement, const MatchSites& sites);

// Every non-overlapping match, left to right; empty on an engine error.
std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text);
// The same, trying only the places that the sites allow.
std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                  const MatchSites& sites);

// The first match inside [regionStart, regionEnd), where "^" and "$" match at the region's
// bounds and look-arounds see only the region; absent when there is none, the region is not
// inside the text, or the engine fails.
std::optional<PatternMatch> findInRegion(const icu::RegexPattern& pattern,
                                         const icu::UnicodeString& text, std::int32_t regionStart,
                                         std::int32_t regionEnd);

// Whether the pattern matches somewhere in the text (false on an engine error).
bool findsMatch(const icu::RegexPattern& pattern, const icu::UnicodeString& text);

// UTF-8 to ICU's text (ill-formed sequences become U+FFFD) and back.
icu::UnicodeString toUnicode(std::string_view text);
std::string toUtf8(const icu::UnicodeString& text);

// The pattern text that matches `literal` exactly (\Q…\E, with any "\E" inside split off).
icu::UnicodeString quotedLiteral(const icu::UnicodeString& literal);

} // namespace tessel
