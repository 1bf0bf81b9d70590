#include "TesselCore/voice/cleanup/PatternCompiler.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <unicode/utypes.h>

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

bool isAsciiDigit(char16_t unit) {
  return unit >= u'0' && unit <= u'9';
}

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

// Whether a match can begin at `place`, which holds a character of the start set.
bool canBeginAt(const MatchSites& sites, const icu::UnicodeString& text, std::int32_t place) {
  if (!sites.words.empty()) {
    const char16_t first = text.charAt(place);
    if (std::none_of(sites.words.begin(), sites.words.end(), [&](const icu::UnicodeString& word) {
          return word.charAt(0) == first && text.compare(place, word.length(), word) == 0;
        })) {
      return false;
    }
  }
  if (!sites.lead.isEmpty()) {
    const std::int32_t anchorAt = sites.lead.span(text, place, USET_SPAN_CONTAINED);
    if (anchorAt >= text.length() || !sites.anchor.contains(text.char32At(anchorAt))) {
      return false;
    }
  }
  return true;
}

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
    logMessage(
        LogLevel::fatal, "voice.cleanup",
        "Built-in pattern of " + std::string(ruleSet) + " (" + std::string(where.file) + ":" +
            std::to_string(where.line) + ") does not compile: " + compiled.error + ": " +
            toUtf8(icu::UnicodeString(false, pattern.data(), clampedLength(pattern.size()))));
    std::abort();
  }
  return compiled.pattern;
}

std::shared_ptr<const MatchSites> matchSites(MatchSites sites) {
  auto frozen = std::make_shared<MatchSites>(std::move(sites));
  if (!frozen->words.empty()) {
    frozen->starts = firstCharacters(frozen->words);
  }
  if (frozen->lead.containsSome(frozen->anchor)) {
    logMessage(LogLevel::fatal, "voice.cleanup", "Match sites whose lead and anchor overlap");
    std::abort();
  }
  frozen->starts.freeze();
  frozen->lead.freeze();
  frozen->anchor.freeze();
  for (auto& need : frozen->needs) {
    need.freeze();
  }
  return frozen;
}

icu::UnicodeSet builtInSet(std::u16string_view pattern, std::string_view ruleSet) {
  const icu::UnicodeString source(false, pattern.data(), clampedLength(pattern.size()));
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeSet set(source, status);
  if (U_FAILURE(status)) {
    logMessage(LogLevel::fatal, "voice.cleanup",
               "Built-in character set of " + std::string(ruleSet) +
                   " does not compile: " + u_errorName(status) + ": " + toUtf8(source));
    std::abort();
  }
  return set;
}

icu::UnicodeSet firstCharacters(const std::vector<icu::UnicodeString>& words) {
  icu::UnicodeSet firsts;
  for (const auto& word : words) {
    if (!word.isEmpty()) {
      firsts.add(word.char32At(0));
    }
  }
  return firsts;
}

std::shared_ptr<const MatchSites> builtInSites(std::u16string_view starts,
                                               std::initializer_list<std::u16string_view> needs,
                                               std::string_view ruleSet) {
  std::vector<icu::UnicodeSet> needSets;
  for (const auto need : needs) {
    needSets.push_back(builtInSet(need, ruleSet));
  }
  return matchSites({.starts = builtInSet(starts, ruleSet), .needs = std::move(needSets)});
}

bool mayMatch(const MatchSites& sites, const icu::UnicodeString& text) {
  for (const auto& need : sites.needs) {
    if (need.span(text, 0, USET_SPAN_NOT_CONTAINED) >= text.length()) {
      return false;
    }
  }
  return true;
}

icu::UnicodeString PatternMatch::group(const icu::UnicodeString& text, std::size_t index) const {
  if (index >= groups.size() || groups[index].start < 0) {
    return {};
  }
  // A copy, not an alias: the caller may change or drop the text while it holds the group.
  return {text, groups[index].start, groups[index].end - groups[index].start};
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
  const std::optional<TemplatePieces> pieces =
      templatePieces(replacement, matches.front().groups.size() - 1);
  if (!pieces) {
    replaceAll(pattern, text, replacement);
    return;
  }
  icu::UnicodeString out;
  std::int32_t copied = 0;
  for (const auto& match : matches) {
    out.append(text, copied, match.start() - copied);
    for (const auto& piece : *pieces) {
      if (piece.group < 0) {
        out.append(piece.literal);
      } else {
        const auto& span = match.groups[static_cast<std::size_t>(piece.group)];
        if (span.start >= 0) {
          out.append(text, span.start, span.end - span.start);
        }
      }
    }
    copied = match.end();
  }
  out.append(text, copied, text.length() - copied);
  text = std::move(out);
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
  std::vector<PatternMatch> matches;
  if (!mayMatch(sites, text)) {
    return matches;
  }
  std::unique_ptr<icu::RegexMatcher> matcher;
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = text.length();
  std::int32_t cursor = 0;
  while (cursor < length) {
    const std::int32_t place = sites.starts.span(text, cursor, USET_SPAN_NOT_CONTAINED);
    if (place >= length) {
      break;
    }
    if (!canBeginAt(sites, text, place)) {
      cursor = text.moveIndex32(place, 1);
      continue;
    }
    if (matcher == nullptr) {
      matcher = matcherFor(pattern, text);
      if (matcher == nullptr) {
        return {};
      }
    }
    // lookingAt(place) is the attempt that find() makes at that place, over the whole text.
    if (matcher->lookingAt(place, status) && U_SUCCESS(status)) {
      matches.push_back(currentMatch(*matcher, status));
      // The sites promise a non-empty match; move on by a character should one be empty, as
      // find() does.
      cursor = matches.back().end() > place ? matches.back().end() : text.moveIndex32(place, 1);
    } else {
      cursor = text.moveIndex32(place, 1);
    }
    if (U_FAILURE(status)) {
      return {};
    }
  }
  return matches;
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
