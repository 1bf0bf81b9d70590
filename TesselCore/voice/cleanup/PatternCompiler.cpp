#include "TesselCore/voice/cleanup/PatternCompiler.h"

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
  replaceAll(*rule.pattern, text, rule.replacement);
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
