#include "TesselCore/voice/cleanup/PatternCompiler.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <unicode/utf16.h>
#include <unicode/utypes.h>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Log.h"

namespace tessel {

namespace {

std::int32_t clampedLength(std::size_t size) {
  constexpr auto most = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(size < most ? size : most);
}

std::unique_ptr<icu::RegexMatcher> matcherFor(const icu::RegexPattern& pattern,
                                              const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  // The matcher keeps a reference to `text`: callers pass a text that outlives it.
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
  if (U_FAILURE(status)) {
    return nullptr;
  }
  return matcher;
}

// A replacement template as literal text and capture groups, for the templates that use
// nothing but "$" with one digit naming an existing group; absent for any other template,
// which ICU then expands itself.
struct TemplatePiece {
  icu::UnicodeString literal;
  std::int32_t group = -1; // or -1 for literal text
};
using TemplatePieces = std::vector<TemplatePiece>;

std::optional<TemplatePieces> templatePieces(const icu::UnicodeString& replacement,
                                             std::size_t groupCount) {
  TemplatePieces pieces;
  icu::UnicodeString literal;
  const std::int32_t length = replacement.length();
  for (std::int32_t index = 0; index < length; ++index) {
    const char16_t unit = replacement.charAt(index);
    if (unit == u'\\') {
      return std::nullopt;
    }
    if (unit != u'$') {
      literal.append(unit);
      continue;
    }
    // "$n": one digit, a group the pattern has, and no digit after it (ICU would read "$12"
    // by the number of digits of the group count).
    if (index + 1 >= length || !isAsciiDigit(replacement.charAt(index + 1)) ||
        (index + 2 < length && isAsciiDigit(replacement.charAt(index + 2)))) {
      return std::nullopt;
    }
    const std::int32_t group = replacement.charAt(index + 1) - u'0';
    if (static_cast<std::size_t>(group) > groupCount || groupCount > 9) {
      return std::nullopt;
    }
    if (!literal.isEmpty()) {
      pieces.push_back({literal, -1});
      literal.remove();
    }
    pieces.push_back({{}, group});
    ++index;
  }
  if (!literal.isEmpty()) {
    pieces.push_back({literal, -1});
  }
  return pieces;
}

// The index of the character after the one at `index`.
std::int32_t nextCharacter(const icu::UnicodeString& text, std::int32_t index) {
  U16_FWD_1(text.getBuffer(), index, text.length());
  return index;
}

// Whether one of the words of the sites (if it has any) begins at `place`.
bool beginsWithWord(const MatchSites& sites, const icu::UnicodeString& text, std::int32_t place) {
  if (sites.words.empty()) {
    return true;
  }
  const char16_t first = text.charAt(place);
  return std::any_of(sites.words.begin(), sites.words.end(), [&](const icu::UnicodeString& word) {
    return word.charAt(0) == first && text.compare(place, word.length(), word) == 0;
  });
}

// The end of the run of lead characters from a place: the same for every place of the run, so
// that a search reads each run once however many of its places it asks about.
class LeadRun {
public:
  template <typename Scan> std::int32_t endFrom(std::int32_t place, const Scan& scan) {
    if (place < from_ || place > end_) {
      from_ = place;
      end_ = scan();
    }
    return end_;
  }

private:
  std::int32_t from_ = -1;
  std::int32_t end_ = -1;
};

// The tests of a search limited by sites, by the sites' own sets.
class SetTests {
public:
  SetTests(const MatchSites& sites, const icu::UnicodeString& text) : sites_(sites), text_(text) {}

  bool mayMatch() const { return tessel::mayMatch(sites_, text_); }
  // The first place from `from` on that holds a character of the start set, or the length.
  std::int32_t nextStart(std::int32_t from) const {
    return sites_.starts.span(text_, from, USET_SPAN_NOT_CONTAINED);
  }
  // Whether characters of the lead from `place` on reach a character of the anchor.
  bool reachesAnchor(std::int32_t place) const {
    if (sites_.lead.isEmpty()) {
      return true;
    }
    const std::int32_t anchorAt =
        run_.endFrom(place, [&] { return sites_.lead.span(text_, place, USET_SPAN_CONTAINED); });
    return anchorAt < text_.length() && sites_.anchor.contains(text_.char32At(anchorAt));
  }
  // Whether the character before `place` is one the sites allow there.
  bool followsBehind(std::int32_t place) const {
    if (sites_.behind.isEmpty()) {
      return true;
    }
    return place == 0 ? sites_.orTextStart : sites_.behind.contains(text_.char32At(place - 1));
  }

private:
  const MatchSites& sites_;
  const icu::UnicodeString& text_;
  mutable LeadRun run_; // a cache of what the text holds
};

// The same tests, by the classes that a site table gave the characters of a scanned text.
class ClassTests {
public:
  ClassTests(const SiteTable::Bits& bits, const ScannedText& text)
      : bits_(bits), text_(text), classes_(text.classData()), flags_(bits.classFlags.data()),
        length_(text.text().length()) {}

  bool mayMatch() const { return (text_.presentBits() & bits_.needs) == bits_.needs; }
  std::int32_t nextStart(std::int32_t from) const {
    if ((text_.presentBits() & bits_.starts) == 0) {
      return length_;
    }
    while (from < length_ && !holds(from, SiteTable::inStarts)) {
      ++from;
    }
    return from;
  }
  bool reachesAnchor(std::int32_t place) const {
    if (bits_.lead == 0) {
      return true;
    }
    const std::int32_t anchorAt = run_.endFrom(place, [&] {
      std::int32_t end = place;
      while (end < length_ && holds(end, SiteTable::inLead)) {
        ++end;
      }
      return end;
    });
    return anchorAt < length_ && holds(anchorAt, SiteTable::inAnchor);
  }
  bool followsBehind(std::int32_t place) const {
    if (bits_.behind == 0) {
      return true;
    }
    return place == 0 ? bits_.orTextStart : holds(place - 1, SiteTable::inBehind);
  }

private:
  bool holds(std::int32_t index, SiteTable::ClassFlag flag) const {
    return (flags_[classes_[index]] & flag) != 0;
  }

  const SiteTable::Bits& bits_;
  const ScannedText& text_;
  const std::uint8_t* classes_;
  const std::uint8_t* flags_;
  std::int32_t length_;
  mutable LeadRun run_; // a cache of what the text holds
};

// What find() called back with: the place it was about to move on to.
struct NextPlace {
  mutable std::int64_t at = -1;
};

// find()'s progress callback: stops the search before it moves on from a place, noting where it
// would have gone on.
UBool stopBeforeNextPlace(const void* context, std::int64_t next) {
  static_cast<const NextPlace*>(context)->at = next;
  return false;
}

// The matchers of one search, made on first use: a pattern's, or one for each first unit of a
// word alternation. Each stops its find() before the search moves on from the place it began at.
class Matchers {
public:
  Matchers(const icu::RegexPattern& pattern, const icu::UnicodeString& text)
      : pattern_(&pattern), text_(text), made_(1) {}
  Matchers(const WordAlternation& words, const icu::UnicodeString& text)
      : words_(&words), text_(text) {}

  // The matcher to try at `place`; null when no pattern can match there or, with `failed` set,
  // when ICU could not make one.
  icu::RegexMatcher* at(std::int32_t place, bool& failed) {
    const icu::RegexPattern* pattern = pattern_;
    std::size_t slot = 0;
    if (words_ != nullptr) {
      const char16_t first = text_.charAt(place);
      pattern = words_->patternFor(first);
      if (pattern == nullptr) {
        return nullptr;
      }
      const auto found = std::find_if(made_.begin(), made_.end(),
                                      [&](const auto& made) { return made.first == first; });
      slot = static_cast<std::size_t>(found - made_.begin());
      if (found == made_.end()) {
        made_.emplace_back(first, nullptr);
      }
    }
    auto& matcher = made_[slot].second;
    if (matcher == nullptr) {
      matcher = matcherFor(*pattern, text_);
      UErrorCode status = U_ZERO_ERROR;
      if (matcher != nullptr) {
        matcher->setFindProgressCallback(stopBeforeNextPlace, &next_, status);
      }
      failed = matcher == nullptr || U_FAILURE(status);
      if (failed) {
        matcher.reset();
      }
    }
    return matcher.get();
  }

  // Where the last find() of these matchers would have gone on, once stopped.
  std::int64_t nextPlace() const { return next_.at; }

private:
  const icu::RegexPattern* pattern_ = nullptr;
  const WordAlternation* words_ = nullptr;
  const icu::UnicodeString& text_;
  std::vector<std::pair<char16_t, std::unique_ptr<icu::RegexMatcher>>> made_;
  NextPlace next_;
};

PatternMatch currentMatch(const icu::RegexMatcher& matcher, UErrorCode& status) {
  PatternMatch match;
  const std::int32_t count = matcher.groupCount();
  match.groups.resize(static_cast<std::size_t>(count) + 1);
  for (std::int32_t index = 0; index <= count && U_SUCCESS(status); ++index) {
    auto& span = match.groups[static_cast<std::size_t>(index)];
    span.start = matcher.start(index, status);
    span.end = matcher.end(index, status);
  }
  return match;
}

// Every match at the places that the sites allow, found as find() finds them. At each such place
// find() runs from there and is stopped before it moves on to a later place, so it makes there
// the tries, and only the tries, that a search of every place makes: none where ICU's own start
// set or the pattern's shortest match rules the place out, and the same try, with the same
// outcome, everywhere else. An engine error in a try is thus the error the search of every place
// meets at the same place, and the search has no matches, as that one has none.
template <typename Tests>
std::vector<PatternMatch> findAt(const MatchSites& sites, const icu::UnicodeString& text,
                                 const Tests& tests, Matchers& matchers) {
  std::vector<PatternMatch> matches;
  if (!tests.mayMatch()) {
    return matches;
  }
  const std::int32_t length = text.length();
  std::int32_t cursor = 0;
  while (cursor < length) {
    const std::int32_t place = tests.nextStart(cursor);
    if (place >= length) {
      break;
    }
    bool failed = false;
    icu::RegexMatcher* matcher = beginsWithWord(sites, text, place) && tests.followsBehind(place) &&
                                         tests.reachesAnchor(place)
                                     ? matchers.at(place, failed)
                                     : nullptr;
    if (failed) {
      return {};
    }
    if (matcher == nullptr) {
      cursor = nextCharacter(text, place);
      continue;
    }
    UErrorCode status = U_ZERO_ERROR;
    if (matcher->find(place, status) && U_SUCCESS(status)) {
      matches.push_back(currentMatch(*matcher, status));
      // After an empty match find() moves on by a character.
      const PatternMatch& match = matches.back();
      cursor = match.end() > match.start() ? match.end() : nextCharacter(text, match.start());
    } else if (status == U_REGEX_STOPPED_BY_CALLER) {
      cursor = static_cast<std::int32_t>(matchers.nextPlace());
      continue;
    } else if (U_SUCCESS(status)) {
      // This pattern tries no later place (too near the end for its shortest match); the pattern
      // of another word alternation's unit may.
      cursor = nextCharacter(text, place);
    }
    if (U_FAILURE(status)) {
      return {};
    }
  }
  return matches;
}

// What the template writes for a match in `text`, with `groupCount` groups; empty for a template
// that ICU expands itself.
MatchWriter templateWriter(const icu::UnicodeString& replacement, std::size_t groupCount,
                           const icu::UnicodeString& text) {
  std::optional<TemplatePieces> pieces = templatePieces(replacement, groupCount);
  if (!pieces) {
    return {};
  }
  return [pieces = std::move(*pieces), &text](const PatternMatch& match, icu::UnicodeString& out) {
    for (const auto& piece : pieces) {
      if (piece.group < 0) {
        out.append(piece.literal);
      } else {
        const auto& span = match.groups[static_cast<std::size_t>(piece.group)];
        if (span.start >= 0) {
          out.append(text, span.start, span.end - span.start);
        }
      }
    }
  };
}

} // namespace

CompiledPattern compilePattern(std::u16string_view pattern, std::uint32_t options) {
  const icu::UnicodeString source(false, pattern.data(), clampedLength(pattern.size()));
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(source, options, where, status));
  if (U_FAILURE(status) || compiled == nullptr) {
    return {nullptr, std::string(u_errorName(status)) + " at offset " +
                         std::to_string(where.offset) + " of the pattern"};
  }
  return {Pattern(std::move(compiled)), {}};
}

Pattern builtInPattern(std::u16string_view pattern, std::string_view ruleSet, DefinedAt where) {
  CompiledPattern compiled = compilePattern(pattern);
  if (compiled.pattern == nullptr) {
    logFatal("voice.cleanup",
             "Built-in pattern of " + std::string(ruleSet) + " (" + std::string(where.file) + ":" +
                 std::to_string(where.line) + ") does not compile: " + compiled.error + ": " +
                 toUtf8(icu::UnicodeString(false, pattern.data(), clampedLength(pattern.size()))));
  }
  return compiled.pattern;
}

icu::UnicodeString alternationSource(std::u16string_view before,
                                     const std::vector<icu::UnicodeString>& words,
                                     std::u16string_view after) {
  icu::UnicodeString source(false, before.data(), clampedLength(before.size()));
  source.append(u"(?:");
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (index > 0) {
      source.append(u'|');
    }
    source.append(quotedLiteral(words[index]));
  }
  source.append(u")");
  source.append(icu::UnicodeString(false, after.data(), clampedLength(after.size())));
  return source;
}

WordAlternation::WordAlternation(std::u16string_view before, std::vector<icu::UnicodeString> words,
                                 std::u16string_view after, std::string_view ruleSet,
                                 DefinedAt where)
    : source_(alternationSource(before, words, after)) {
  for (const auto& word : words) {
    if (word.isEmpty()) {
      // An empty word would match at every place, whatever unit it holds.
      logFatal("voice.cleanup", "Word alternation of " + std::string(ruleSet) + " (" + where.file +
                                    ":" + std::to_string(where.line) + ") with an empty word");
    }
    firsts_.push_back(word.charAt(0));
  }
  std::sort(firsts_.begin(), firsts_.end());
  firsts_.erase(std::unique(firsts_.begin(), firsts_.end()), firsts_.end());
  for (const char16_t first : firsts_) {
    std::vector<icu::UnicodeString> beginning;
    std::copy_if(words.begin(), words.end(), std::back_inserter(beginning),
                 [&](const icu::UnicodeString& word) { return word.charAt(0) == first; });
    const icu::UnicodeString source = alternationSource(before, beginning, after);
    patterns_.push_back(builtInPattern(
        std::u16string_view(source.getBuffer(), static_cast<std::size_t>(source.length())), ruleSet,
        where));
  }
  sites_ = matchSites({.words = std::move(words)});
}

const icu::RegexPattern* WordAlternation::patternFor(char16_t first) const {
  const auto found = std::lower_bound(firsts_.begin(), firsts_.end(), first);
  if (found == firsts_.end() || *found != first) {
    return nullptr;
  }
  return patterns_[static_cast<std::size_t>(found - firsts_.begin())].get();
}

void replaceAll(const icu::RegexPattern& pattern, icu::UnicodeString& text,
                const icu::UnicodeString& replacement) {
  const auto matcher = matcherFor(pattern, text);
  if (matcher == nullptr) {
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString result = matcher->replaceAll(replacement, status);
  if (U_SUCCESS(status)) {
    text = std::move(result);
  }
}

void replaceAll(const PatternRule& rule, icu::UnicodeString& text) {
  if (rule.sites != nullptr) {
    replaceAll(*rule.pattern, text, rule.replacement, *rule.sites);
  } else {
    replaceAll(*rule.pattern, text, rule.replacement);
  }
}

void replaceAll(const icu::RegexPattern& pattern, icu::UnicodeString& text,
                const icu::UnicodeString& replacement, const MatchSites& sites) {
  const std::vector<PatternMatch> matches = findAll(pattern, text, sites);
  if (matches.empty()) {
    return;
  }
  const MatchWriter write = templateWriter(replacement, matches.front().groups.size() - 1, text);
  if (write) {
    text = replacedMatches(text, matches, write);
  } else {
    replaceAll(pattern, text, replacement);
  }
}

void replaceAll(const icu::RegexPattern& pattern, ScannedText& text,
                const icu::UnicodeString& replacement, const MatchSites& sites) {
  const std::vector<PatternMatch> matches = findAll(pattern, text, sites);
  if (matches.empty()) {
    return;
  }
  const MatchWriter write =
      templateWriter(replacement, matches.front().groups.size() - 1, text.text());
  if (write) {
    text.replace(matches, write);
  } else {
    icu::UnicodeString replaced = text.text();
    replaceAll(pattern, replaced, replacement);
    text.assign(std::move(replaced));
  }
}

void replaceAll(const PatternRule& rule, ScannedText& text) {
  if (rule.sites != nullptr) {
    replaceAll(*rule.pattern, text, rule.replacement, *rule.sites);
    return;
  }
  icu::UnicodeString replaced = text.text();
  replaceAll(*rule.pattern, replaced, rule.replacement);
  text.assign(std::move(replaced));
}

std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern,
                                  const icu::UnicodeString& text) {
  std::vector<PatternMatch> matches;
  const auto matcher = matcherFor(pattern, text);
  if (matcher == nullptr) {
    return matches;
  }
  UErrorCode status = U_ZERO_ERROR;
  while (matcher->find(status) && U_SUCCESS(status)) {
    matches.push_back(currentMatch(*matcher, status));
    if (U_FAILURE(status)) {
      break;
    }
  }
  if (U_FAILURE(status)) {
    matches.clear();
  }
  return matches;
}

std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                  const MatchSites& sites) {
  Matchers matchers(pattern, text);
  return findAt(sites, text, SetTests(sites, text), matchers);
}

std::vector<PatternMatch> findAll(const icu::RegexPattern& pattern, const ScannedText& text,
                                  const MatchSites& sites) {
  const SiteTable::Bits* bits = text.table().bitsOf(sites);
  if (bits == nullptr) {
    return findAll(pattern, text.text(), sites);
  }
  Matchers matchers(pattern, text.text());
  return findAt(sites, text.text(), ClassTests(*bits, text), matchers);
}

std::vector<PatternMatch> findAll(const PatternRule& rule, const ScannedText& text) {
  if (rule.sites == nullptr) {
    return findAll(*rule.pattern, text.text());
  }
  return findAll(*rule.pattern, text, *rule.sites);
}

std::vector<PatternMatch> findAll(const WordAlternation& words, const icu::UnicodeString& text) {
  Matchers matchers(words, text);
  return findAt(*words.sites(), text, SetTests(*words.sites(), text), matchers);
}

std::vector<PatternMatch> findAll(const WordAlternation& words, const ScannedText& text) {
  const SiteTable::Bits* bits = text.table().bitsOf(*words.sites());
  if (bits == nullptr) {
    return findAll(words, text.text());
  }
  Matchers matchers(words, text.text());
  return findAt(*words.sites(), text.text(), ClassTests(*bits, text), matchers);
}

std::optional<PatternMatch> findInRegion(const icu::RegexPattern& pattern,
                                         const icu::UnicodeString& text, std::int32_t regionStart,
                                         std::int32_t regionEnd) {
  if (regionStart < 0 || regionEnd < regionStart || regionEnd > text.length()) {
    return std::nullopt;
  }
  const auto matcher = matcherFor(pattern, text);
  if (matcher == nullptr) {
    return std::nullopt;
  }
  UErrorCode status = U_ZERO_ERROR;
  matcher->region(regionStart, regionEnd, status);
  matcher->useAnchoringBounds(true).useTransparentBounds(false);
  if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status)) {
    return std::nullopt;
  }
  PatternMatch match = currentMatch(*matcher, status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  return match;
}

bool findsMatch(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
  const auto matcher = matcherFor(pattern, text);
  if (matcher == nullptr) {
    return false;
  }
  UErrorCode status = U_ZERO_ERROR;
  const bool found = matcher->find(status);
  return found && U_SUCCESS(status);
}

icu::UnicodeString toUnicode(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return {};
  }
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString quotedLiteral(const icu::UnicodeString& literal) {
  icu::UnicodeString quoted(u"\\Q");
  icu::UnicodeString rest = literal;
  // "\E" would close the quote: close it, write the backslash escaped, and reopen.
  rest.findAndReplace(u"\\E", u"\\E\\\\E\\Q");
  quoted.append(rest).append(u"\\E");
  return quoted;
}

} // namespace tessel
