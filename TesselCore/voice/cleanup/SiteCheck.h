#pragma once
// The check that match sites drop no match. A rule searched only where its sites allow must
// find exactly the matches that a search of every place finds, or its output goes wrong with
// nothing to show for it. The sites are read off each pattern (`PatternSites.h`); each rule set
// that searches by sites lists its rules here, and the tests (over the rules' examples and texts
// made of the patterns' pieces) and a fuzz target (over any text) run the check, for the reading
// and for the site table and scanned text that carry its facts. The pieces take the characters
// of sets and escapes from ICU's own matcher, never from the reader, so that a set the reader
// gets wrong shows up as a miss.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include "TesselCore/voice/cleanup/PatternCompiler.h"

namespace tessel {

// A rule of a rule set as its limited search runs it.
struct SitedRule {
  std::string name;
  Pattern pattern; // the whole pattern, which a search of every place runs
  std::shared_ptr<const MatchSites> sites;
  const WordAlternation* words = nullptr; // when set, the limited search runs these instead
  icu::UnicodeString replacement;         // the template the check replaces matches with
};

// The rules of a rule set that search by sites, in the order it runs them, and the site table
// it sorts its texts by (rules whose sites are not in it are searched by their sets).
struct SitedRules {
  std::string_view ruleSet;
  const SiteTable* table = nullptr;
  std::vector<SitedRule> rules;
};

namespace SiteCheck {

// A rule whose limited search found other matches than a search everywhere, the text it
// searched, and the matches of both, or the scanned text whose classes went out of step.
struct Miss {
  std::string rule;
  std::string text;
  std::string limited;
  std::string everywhere;
};

// Runs the rules in order over the text, each replacing its matches by its template before the
// next searches, and compares at each rule the searches by the sites' sets and by the site
// table's classes with a search everywhere, and the classes that the replacements kept with a
// new sort of the text. The first difference, or nothing.
std::optional<Miss> firstMiss(const SitedRules& rules, std::string_view text);

// The same for one rule alone on the text.
std::optional<Miss> firstMiss(const SitedRules& rules, const SitedRule& rule,
                              std::string_view text);

// The pieces of the rule's pattern (its literal runs, longer runs through its groups, back
// references and optional atoms, and characters that its sets and escapes match as ICU's matcher
// finds them, not as the reader of the sites reads them) and common surroundings (spaces,
// punctuation, a line break, digits, kana, an emoji): what texts that reach the places a limited
// search might skip are made of.
std::vector<icu::UnicodeString> patternPieces(const SitedRule& rule);

// `count` texts of one to six of the rule's pattern pieces each, the same texts on every run.
std::vector<std::string> patternTexts(const SitedRule& rule, std::size_t count);

// The characters that ICU's matcher accepts for a pattern of one character ("[\s、]", "\p{Han}"),
// found by running it over every character: tens of milliseconds, for tests and fuzz targets.
// Empty when the pattern does not compile.
icu::UnicodeSet matchedCharacters(const icu::UnicodeString& oneCharacterPattern);

// A description of the miss for a test's or the fuzz target's report.
std::string describe(const Miss& miss);

} // namespace SiteCheck

} // namespace tessel
