#pragma once
// The one compiler of the voice rule sets' regular expressions (ICU syntax) and the small
// searching and replacing helpers they share. Rule sets work in icu::UnicodeString and convert
// at their edges; offsets are UTF-16 units.
//
// A compiled pattern is immutable and shared; each search makes its own matcher, since a
// matcher is not thread-safe and keeps a reference to its input. An engine error during a
// search or a replacement (stack or time limit) leaves the text unchanged. A search may be
// limited to the sites of its pattern's matches (`MatchSites.h`), on a text sorted by the site
// table of its rule set (`ScannedText.h`).
//
// A limited search gives the matches of ICU's own search of every place (RegexMatcher::find()
// over the same text, with the same limits: the matchers here have ICU's 8 MB backtracking stack
// and no time limit). At each place the sites allow it runs find() from that place and stops it,
// by find()'s progress callback, before it moves on to a later place. So at the places it visits
// it makes exactly the tries that a search of every place makes there: none where ICU's start
// set or the pattern's shortest match rules the place out (a try there could match where find()
// finds nothing, or fail with an engine error, or run for minutes), and the same try, with the
// same outcome, everywhere else. An engine error in one of its tries is therefore one that the
// search of every place meets too, and both give nothing. It spends on ICU no more than that
// search does, and on the sites one pass over the text. What it cannot see is a try at a place
// the sites skip that would fail with an engine error: the site reader gives no sites where ICU
// can save backtracking states without reading a character (`PatternSites.h`), so such a try
// fails only when it saves hundreds of thousands of states over the characters it reads (a try of
// (a|b)*c over a run of a's overflows from 100,000 to 200,000 characters).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "TesselCore/voice/cleanup/MatchSites.h"
#include "TesselCore/voice/cleanup/PatternMatch.h"
#include "TesselCore/voice/cleanup/ScannedText.h"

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

// A pattern and the template that replaces each of its matches ("$1" inserts group 1), with the
// sites of its matches when they are known (null: searched everywhere).
struct PatternRule {
  Pattern pattern;
  icu::UnicodeString replacement;
  std::shared_ptr<const MatchSites> sites;
};

// The pattern text `before` + "(?:" + the words, each quoted and joined by "|" + ")" + `after`.
icu::UnicodeString alternationSource(std::u16string_view before,
                                     const std::vector<icu::UnicodeString>& words,
                                     std::u16string_view after);

// An ordered alternation of literal words between look-arounds, compiled once for each first
// UTF-16 unit of the words, from the alternationSource of that unit's words in their order.
// ICU tries the alternatives in order, and a word fails at once at a place that does not hold
// its first unit, so at a place that holds c the pattern of c finds exactly the match of the
// whole alternation. `before` and `after` must match no characters of their own, so that a
// match begins with its word; a word must not be empty (the process stops otherwise, as
// builtInPattern does). The sites are the words.
class WordAlternation {
public:
  WordAlternation(std::u16string_view before, std::vector<icu::UnicodeString> words,
                  std::u16string_view after, std::string_view ruleSet,
                  DefinedAt where = {__builtin_FILE(), __builtin_LINE()});

  // The pattern of the words that begin with `first`; null when none does.
  const icu::RegexPattern* patternFor(char16_t first) const;
  const std::shared_ptr<const MatchSites>& sites() const { return sites_; }
  // The alternationSource of all the words, for a search of every place.
  const icu::UnicodeString& source() const { return source_; }

private:
  icu::UnicodeString source_;
  std::vector<char16_t> firsts_; // ascending
  std::vector<Pattern> patterns_;
  std::shared_ptr<const MatchSites> sites_;
};

// Replaces every non-overlapping match, left to right; on an engine error the text stays.
void replaceAll(const icu::RegexPattern& pattern, icu::UnicodeString& text,
                const icu::UnicodeString& replacement);
void replaceAll(const PatternRule& rule, icu::UnicodeString& text);

// The same, trying only the places that the sites allow; the text stays when it cannot match.
void replaceAll(const icu::RegexPattern& pattern, icu::UnicodeString& text,
                const icu::UnicodeString& replacement, const MatchSites& sites);
// The same on a scanned text, reading the classes of its characters.
void replaceAll(const icu::RegexPattern& pattern, ScannedText& text,
                const icu::UnicodeString& replacement, const MatchSites& sites);
void replaceAll(const PatternRule& rule, ScannedText& text);

// Every non-overlapping match, left to right; empty on an engine error.
std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text);
// The same, trying only the places that the sites allow.
std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                  const MatchSites& sites);
// The same on a scanned text, reading the classes of its characters.
std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const ScannedText& text,
                                  const MatchSites& sites);
// Every match of the rule's pattern, by its sites when it has them.
std::vector<PatternMatch> findAll(const PatternRule& rule, const ScannedText& text);
// Every match of the word alternation, left to right, running at each place of its sites only
// the pattern of the unit there.
std::vector<PatternMatch> findAll(const WordAlternation& words, const icu::UnicodeString& text);
std::vector<PatternMatch> findAll(const WordAlternation& words, const ScannedText& text);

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
