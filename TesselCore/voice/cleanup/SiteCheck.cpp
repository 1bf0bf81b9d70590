#include "TesselCore/voice/cleanup/SiteCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include <unicode/parsepos.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf16.h>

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

// The hexadecimal value of four units from `at`, or -1.
UChar32 hexAt(const icu::UnicodeString& source, std::int32_t at) {
  if (at + 4 > source.length()) {
    return -1;
  }
  UChar32 value = 0;
  for (std::int32_t index = at; index < at + 4; ++index) {
    const std::int32_t digit = u_digit(source.charAt(index), 16);
    if (digit < 0) {
      return -1;
    }
    value = value * 16 + digit;
  }
  return value;
}

// Up to eight characters of the set: the ends of its first ranges.
void addSamples(const icu::UnicodeSet& set, std::vector<icu::UnicodeString>& pieces) {
  constexpr std::int32_t mostRanges = 4;
  for (std::int32_t range = 0; range < std::min(set.getRangeCount(), mostRanges); ++range) {
    pieces.emplace_back(set.getRangeStart(range));
    if (set.getRangeEnd(range) != set.getRangeStart(range)) {
      pieces.emplace_back(set.getRangeEnd(range));
    }
  }
}

// The literal runs of a pattern's source and characters of its sets. Constructs it does not
// know (classes, back references) are skipped: the pieces need only be likely, not complete.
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
      } else if (next == u'u' && hexAt(source, at + 2) >= 0) {
        run.append(hexAt(source, at + 2));
        at += 6;
      } else if (next == u'n') {
        run.append(u'\n');
        at += 2;
      } else {
        endRun();
        if (next == u's') {
          pieces.emplace_back(u" ");
        } else if (!u_isalnum(next)) {
          pieces.emplace_back(next); // an escaped metacharacter
        }
        at += 2;
      }
    } else if (unit == u'[') {
      endRun();
      UErrorCode status = U_ZERO_ERROR;
      icu::ParsePosition position(at);
      icu::UnicodeSet set;
      set.applyPattern(source, position, 0, nullptr, status);
      if (U_FAILURE(status) || position.getIndex() <= at) {
        return pieces;
      }
      addSamples(set, pieces);
      at = position.getIndex();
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
