#pragma once
// The one compiler of the voice rule sets' regular expressions (ICU syntax) and the small
// searching and replacing helpers they share. Rule sets work in icu::UnicodeString and convert
// at their edges; offsets are UTF-16 units.
//
// A compiled pattern is immutable and shared; each search makes its own matcher, since a
// matcher is not thread-safe and keeps a reference to its input. An engine error during a
// search or a replacement (stack or time limit) leaves the text unchanged.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/regex.h>
#include <unicode/ucptrie.h>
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
// when `behind` is not empty, the character before a match is one of `behind` (its look-behind
// asks so), or, with `orTextStart`, the match begins the text; and a text with no character of
// one of the `needs` sets has no match. The searches below then find exactly the matches that a
// search of every place finds. (ICU's own search tests a character class at each place, or runs
// the whole pattern there when it begins with a look-behind.)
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

// The sets of built-in set patterns, in order.
std::vector<icu::UnicodeSet> builtInSets(std::initializer_list<std::u16string_view> patterns,
                                         std::string_view ruleSet);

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

// What a replacement appends to the output for a match.
using MatchWriter = std::function<void(const PatternMatch&, icu::UnicodeString&)>;

// The sets of the sites of a rule set's rules in one table: ICU's code point trie gives each
// character its class, the characters that the same sets hold (equal sets share a bit, at most
// 64 sets and 255 classes), so that one pass over a text sorts its characters for every rule,
// and a search reads the class of a character where it would test the character against the
// sets. Built once per rule set.
class SiteTable {
public:
  // What a class is to one member: held by its starts, lead, anchor or behind set.
  enum ClassFlag : std::uint8_t { inStarts = 1, inLead = 2, inAnchor = 4, inBehind = 8 };
  // The bits of one member's sets; `lead` and `anchor` are 0 when its lead is empty, `behind`
  // when its behind is; and the member's flags of each class.
  struct Bits {
    std::uint64_t starts = 0;
    std::uint64_t lead = 0;
    std::uint64_t anchor = 0;
    std::uint64_t behind = 0;
    bool orTextStart = false;
    std::uint64_t needs = 0; // one bit for each `needs` set
    std::vector<std::uint8_t> classFlags;
  };
  // The bits of all the characters of a sorted text together, and whether it has a surrogate.
  struct Sorted {
    std::uint64_t present = 0;
    bool surrogates = false;
  };

  // A table that does not build (over 64 sets or 255 classes, or an ICU error) stops the
  // process, naming the rule set, as builtInPattern does.
  SiteTable(std::vector<std::shared_ptr<const MatchSites>> members, std::string_view ruleSet);

  // The bits of the member's sets; null for sites that are not a member.
  const Bits* bitsOf(const MatchSites& sites) const;
  // The bits of the sets that hold the characters of a class.
  std::uint64_t classBits(std::uint8_t characterClass) const { return classBits_[characterClass]; }
  // The class of the character.
  std::uint8_t classOf(UChar32 character) const;
  // Writes the class of each unit's character to `classes` (both units of a surrogate pair get
  // the class of their character).
  Sorted sort(const char16_t* units, std::int32_t length, std::uint8_t* classes) const;

private:
  std::vector<std::shared_ptr<const MatchSites>> members_;
  std::vector<Bits> memberBits_;
  icu::LocalUCPTriePointer classes_;     // character to its class
  std::vector<std::uint64_t> classBits_; // class to the bits of its sets
};

// A text with the classes of its characters under a site table (both units of a surrogate pair
// carry the class of their character), and the bits of all its characters together. The
// searching and replacing helpers below keep the classes in step with the text; a caller that
// changes the text in another way hands the new text to `assign`.
class ScannedText {
public:
  ScannedText(const SiteTable& table, icu::UnicodeString text);

  const icu::UnicodeString& text() const { return text_; }
  const SiteTable& table() const { return *table_; }
  // The bits of the sets that hold the character whose unit is at `index`.
  std::uint64_t bitsAt(std::int32_t index) const {
    return table_->classBits(classes_[static_cast<std::size_t>(index)]);
  }
  const std::uint8_t* classData() const { return classes_.data(); }
  std::uint64_t presentBits() const { return present_; }

  // Replaces the text and sorts the new one.
  void assign(icu::UnicodeString text);
  // Replaces each match, left to right, by what `write` appends for it, sorting only the text
  // written when no surrogate is near (one unit is then one character, whatever its neighbours).
  void replace(const std::vector<PatternMatch>& matches, const MatchWriter& write);
  // Moves the text out, leaving this empty.
  icu::UnicodeString take();

private:
  void scan();

  const SiteTable* table_;
  icu::UnicodeString text_;
  std::vector<std::uint8_t> classes_;
  std::vector<std::uint8_t> spareClasses_; // the classes a replacement builds, kept for the next
  std::uint64_t present_ = 0;
  bool surrogates_ = false;
};

// mayMatch by the classes of a scanned text; sites outside its table are tested by their sets.
bool mayMatch(const MatchSites& sites, const ScannedText& text);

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

private:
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

// The text with each match, left to right, replaced by what `write` appends for it.
icu::UnicodeString replacedMatches(const icu::UnicodeString& text,
                                   const std::vector<PatternMatch>& matches,
                                   const MatchWriter& write);

// Every non-overlapping match, left to right; empty on an engine error.
std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text);
// The same, trying only the places that the sites allow.
std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                  const MatchSites& sites);
// The same on a scanned text, reading the classes of its characters.
std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const ScannedText& text,
                                  const MatchSites& sites);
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
