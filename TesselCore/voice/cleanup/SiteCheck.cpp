#include "TesselCore/voice/cleanup/SiteCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf16.h>

#include "TesselCore/voice/cleanup/BracketSet.h"

namespace tessel::SiteCheck {

namespace {

// The lead surrogates, and the trail ones, are blocks of this many.
constexpr UChar32 firstLeadSurrogate = 0xD800;
constexpr UChar32 firstTrailSurrogate = 0xDC00;
constexpr UChar32 surrogateBlock = 0x400;

// The matches as 「text」@offset, for a report.
std::string listed(const std::vector<PatternMatch>& matches, const icu::UnicodeString& text) {
  std::string out;
  for (const auto& match : matches) {
    out += (out.empty() ? "" : " ") + std::string("「") + toUtf8(match.group(text, 0)) + "」@" +
           std::to_string(match.start());
  }
  return out.empty() ? "nothing" : out;
}

std::optional<Miss> compare(const SitedRule& rule, const ScannedText& scanned) {
  const icu::UnicodeString& text = scanned.text();
  const std::vector<PatternMatch> everywhere = findAll(*rule.pattern, text);
  if (rule.words == nullptr && rule.sites == nullptr) {
    return std::nullopt; // searched everywhere
  }
  const std::vector<PatternMatch> bySets = rule.words != nullptr
                                               ? findAll(*rule.words, text)
                                               : findAll(*rule.pattern, text, *rule.sites);
  const std::vector<PatternMatch> byClasses = rule.words != nullptr
                                                  ? findAll(*rule.words, scanned)
                                                  : findAll(*rule.pattern, scanned, *rule.sites);
  for (const auto* limited : {&bySets, &byClasses}) {
    if (*limited != everywhere) {
      return Miss{rule.name, toUtf8(text),
                  std::string(limited == &bySets ? "by the sets " : "by the classes ") +
                      listed(*limited, text),
                  listed(everywhere, text)};
    }
  }
  return std::nullopt;
}

void replaceMatches(const SitedRule& rule, ScannedText& scanned) {
  if (rule.words == nullptr) {
    replaceAll(PatternRule{rule.pattern, rule.replacement, rule.sites}, scanned);
    return;
  }
  const std::vector<PatternMatch> matches = findAll(*rule.words, scanned);
  if (!matches.empty()) {
    scanned.replace(matches, [&](const PatternMatch&, icu::UnicodeString& out) {
      out.append(rule.replacement);
    });
  }
}

bool sameClasses(const ScannedText& kept, const ScannedText& fresh) {
  const auto length = static_cast<std::size_t>(kept.text().length());
  return kept.presentBits() == fresh.presentBits() &&
         std::equal(kept.classData(), kept.classData() + length, fresh.classData());
}

// Characters of a set the pattern's own matcher accepts: the ends of its first ranges and of its
// last, where a reading of the pattern that is off shows first.
void addSamples(const icu::UnicodeSet& set, std::vector<icu::UnicodeString>& pieces) {
  constexpr std::int32_t firstRanges = 4;
  const std::int32_t count = set.getRangeCount();
  for (std::int32_t range = 0; range < count; ++range) {
    if (range >= firstRanges && range != count - 1) {
      continue;
    }
    pieces.emplace_back(set.getRangeStart(range));
    if (set.getRangeEnd(range) != set.getRangeStart(range)) {
      pieces.emplace_back(set.getRangeEnd(range));
    }
  }
}

// The literal runs of a pattern's source and characters that its sets and escapes match. Sets
// end where ICU ends them and their characters are those ICU's matcher accepts, so that the
// pieces do not share a mistake with the reader of the sites. Constructs it does not know (back
// references, assertions) are skipped: the pieces need only be likely, not complete.
std::vector<icu::UnicodeString> sourcePieces(const icu::UnicodeString& source) {
  std::vector<icu::UnicodeString> pieces;
  icu::UnicodeString run;
  const auto endRun = [&] {
    if (!run.isEmpty()) {
      pieces.push_back(run);
      run.remove();
    }
  };
  static const icu::UnicodeString metacharacters(u"()|?*+{}^$.");
  const std::int32_t length = source.length();
  std::int32_t at = 0;
  while (at < length) {
    const char16_t unit = source.charAt(at);
    if (unit == u'\\' && at + 1 < length) {
      const char16_t next = source.charAt(at + 1);
      if (next == u'Q') {
        const std::int32_t close = source.indexOf(u"\\E", at + 2);
        const std::int32_t end = close < 0 ? length : close;
        run.append(source, at + 2, end - at - 2);
        at = close < 0 ? length : close + 2;
        continue;
      }
      const std::optional<std::int32_t> end = escapeEnd(source, at);
      if (!end) {
        endRun(); // a back reference or an assertion
        at += 2;
        continue;
      }
      const icu::UnicodeSet matched = matchedCharacters(icu::UnicodeString(source, at, *end - at));
      if (matched.size() == 1) {
        run.append(matched.charAt(0));
      } else {
        endRun();
        addSamples(matched, pieces);
      }
      at = *end;
    } else if (unit == u'[') {
      endRun();
      const std::optional<std::int32_t> end = bracketSetEnd(source, at);
      if (!end) {
        return pieces;
      }
      addSamples(matchedCharacters(icu::UnicodeString(source, at, *end - at)), pieces);
      at = *end;
    } else if (metacharacters.indexOf(unit) >= 0) {
      endRun();
      if (unit == u'{') {
        const std::int32_t close = source.indexOf(u'}', at);
        at = close < 0 ? length : close + 1;
      } else if (unit == u'(' && at + 1 < length && source.charAt(at + 1) == u'?') {
        // The kind of group: "?:", "?=", "?!", "?<=", "?<!".
        at += 2;
        while (at < length && icu::UnicodeString(u":=!<").indexOf(source.charAt(at)) >= 0) {
          ++at;
        }
      } else {
        ++at;
      }
    } else {
      const UChar32 character = source.char32At(at);
      run.append(character);
      at += U16_LENGTH(character);
    }
  }
  endRun();
  return pieces;
}

} // namespace

std::optional<Miss> firstMiss(const SitedRules& rules, std::string_view text) {
  ScannedText scanned(*rules.table, toUnicode(text));
  for (const auto& rule : rules.rules) {
    if (auto miss = compare(rule, scanned)) {
      return miss;
    }
    replaceMatches(rule, scanned);
    const ScannedText fresh(*rules.table, scanned.text());
    if (!sameClasses(scanned, fresh)) {
      return Miss{rule.name, toUtf8(scanned.text()), "classes kept by the replacement",
                  "classes of a new sort"};
    }
  }
  return std::nullopt;
}

std::optional<Miss> firstMiss(const SitedRules& rules, const SitedRule& rule,
                              std::string_view text) {
  return compare(rule, ScannedText(*rules.table, toUnicode(text)));
}

std::vector<icu::UnicodeString> patternPieces(const SitedRule& rule) {
  std::vector<icu::UnicodeString> pieces = sourcePieces(rule.pattern->pattern());
  for (const char16_t* each :
       {u" ", u"\u3000", u"、", u"。", u"！", u"\n", u"1", u"１", u"x", u"ア", u"の", u"😀"}) {
    pieces.emplace_back(each);
  }
  return pieces;
}

std::vector<std::string> patternTexts(const SitedRule& rule, std::size_t count) {
  const std::vector<icu::UnicodeString> pieces = patternPieces(rule);
  std::mt19937 generator(45); // a fixed seed: the same texts on every run
  const auto any = [&](std::size_t below) { return static_cast<std::size_t>(generator() % below); };
  std::vector<std::string> texts;
  texts.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    icu::UnicodeString text;
    for (std::size_t piece = 0, many = 1 + any(6); piece < many; ++piece) {
      text.append(pieces[any(pieces.size())]);
    }
    texts.push_back(toUtf8(text));
  }
  return texts;
}

icu::UnicodeSet matchedCharacters(const icu::UnicodeString& oneCharacterPattern) {
  // The rules share many sets: each is run over every character once.
  static std::mutex cacheMutex;
  static std::map<icu::UnicodeString, icu::UnicodeSet> cache;
  const std::lock_guard<std::mutex> lock(cacheMutex);
  if (const auto found = cache.find(oneCharacterPattern); found != cache.end()) {
    return found->second;
  }
  icu::UnicodeSet& matched = cache[oneCharacterPattern];
  // Every code point in order, and the surrogates apart, trail ones first so that none pairs.
  static const std::array<icu::UnicodeString, 2> everyCharacter = [] {
    std::array<icu::UnicodeString, 2> texts;
    for (UChar32 character = 0; character <= UCHAR_MAX_VALUE; ++character) {
      if (!U_IS_SURROGATE(character)) {
        texts[0].append(character);
      }
    }
    for (const UChar32 first : {firstTrailSurrogate, firstLeadSurrogate}) {
      for (UChar32 character = first; character < first + surrogateBlock; ++character) {
        texts[1].append(static_cast<char16_t>(character));
      }
    }
    return texts;
  }();
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexPattern> pattern(
      icu::RegexPattern::compile(oneCharacterPattern, 0, status));
  if (U_FAILURE(status)) {
    return matched;
  }
  for (const auto& text : everyCharacter) {
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    while (U_SUCCESS(status) && matcher->find(status)) {
      matched.add(text.char32At(matcher->start(status)));
    }
  }
  return matched;
}

std::string describe(const Miss& miss) {
  return miss.rule + " on 「" + miss.text + "」: limited " + miss.limited + ", everywhere " +
         miss.everywhere;
}

} // namespace tessel::SiteCheck
