#include "TesselCore/voice/cleanup/SiteCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf16.h>

#include "TesselCore/voice/cleanup/BackReference.h"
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
// pieces do not share a mistake with the reader of the sites. Constructs it does not know
// (assertions, look-arounds) end a run: the pieces need only be likely, not complete.
//
// Each run ends at a metacharacter. A longer run goes on through the parentheses of capturing
// and "(?:" groups and look-behinds, through a set (as the first character it matches), through
// a back reference (as the text its group gave the run) and past a quantifier that lets its atom
// be absent, once with the atom and then on without it; the atom is the group or set before the
// quantifier or else its last character, quoted or not. So the texts reach matches of many
// groups, and of quoted runs whose last character a quantifier drops.
class SourcePieces {
public:
  explicit SourcePieces(const icu::UnicodeString& source) : source_(source) {}

  std::vector<icu::UnicodeString> read() {
    const std::int32_t length = source_.length();
    while (at_ < length) {
      const char16_t unit = source_.charAt(at_);
      if (unit == u'\\' && at_ + 1 < length) {
        escape();
      } else if (unit == u'[') {
        endRun();
        const std::optional<std::int32_t> end = bracketSetEnd(source_, at_);
        if (!end) {
          return pieces_;
        }
        set(matchedCharacters(icu::UnicodeString(source_, at_, *end - at_)));
        at_ = *end;
      } else if (unit == u'(') {
        openGroup();
      } else if (unit == u')') {
        closeGroup();
      } else if (unit == u'|') {
        alternative();
      } else if (quantifiers.find(unit) != std::u16string_view::npos) {
        quantifier();
      } else if (metacharacters.find(unit) != std::u16string_view::npos) {
        endRun();
        endLongRun();
        ++at_;
      } else {
        const UChar32 character = source_.char32At(at_);
        literal(character);
        at_ += U16_LENGTH(character);
      }
    }
    endRun();
    pushLongRun();
    return pieces_;
  }

private:
  // A group open at the reader's place.
  struct OpenGroup {
    bool joins = false; // a capturing or "(?:" group or a look-behind: the long run goes through
    std::int32_t number = 0;  // its number when it captures
    std::int32_t start = 0;   // where it begins in the long run
    std::uint32_t breaks = 0; // the long run's breaks when it opened
  };

  static constexpr std::u16string_view quantifiers = u"?*+{";
  static constexpr std::u16string_view metacharacters = u"}^$.";

  void literal(UChar32 character) {
    run_.append(character);
    longAtom_ = longRun_.length();
    longRun_.append(character);
  }

  // A set of more than one character: its samples, and its first character in the long run.
  void set(const icu::UnicodeSet& matched) {
    addSamples(matched, pieces_);
    if (matched.isEmpty()) {
      endLongRun();
      return;
    }
    longAtom_ = longRun_.length();
    longRun_.append(matched.charAt(0));
  }

  void endRun() {
    if (!run_.isEmpty()) {
      pieces_.push_back(run_);
      run_.remove();
    }
  }

  // The long run as a piece, unless it is the run just kept.
  void pushLongRun() {
    if (!longRun_.isEmpty() && (pieces_.empty() || pieces_.back() != longRun_)) {
      pieces_.push_back(longRun_);
    }
  }

  void endLongRun() {
    pushLongRun();
    longRun_.remove();
    longAtom_ = -1;
    ++longBreaks_;
  }

  void escape() {
    if (source_.charAt(at_ + 1) == u'Q') {
      const std::int32_t close = source_.indexOf(u"\\E", at_ + 2);
      const std::int32_t end = close < 0 ? source_.length() : close;
      for (std::int32_t index = at_ + 2; index < end;) {
        const UChar32 character = source_.char32At(index);
        literal(character);
        index += U16_LENGTH(character);
      }
      at_ = close < 0 ? source_.length() : close + 2;
      return;
    }
    if (const auto reference = readBackReference(source_, at_, groupsOpened_)) {
      endRun();
      const auto text = groupTexts_.find(reference->group);
      if (text != groupTexts_.end()) {
        longAtom_ = longRun_.length();
        longRun_.append(text->second);
      } else {
        endLongRun();
      }
      at_ = reference->end;
      return;
    }
    const std::optional<std::int32_t> end = escapeEnd(source_, at_);
    if (!end) {
      endRun(); // an assertion
      endLongRun();
      at_ += 2;
      return;
    }
    const icu::UnicodeSet matched = matchedCharacters(icu::UnicodeString(source_, at_, *end - at_));
    if (matched.size() == 1) {
      literal(matched.charAt(0));
    } else {
      endRun();
      set(matched);
    }
    at_ = *end;
  }

  void openGroup() {
    endRun();
    ++at_;
    OpenGroup group;
    if (at_ < source_.length() && source_.charAt(at_) == u'?') {
      // The kind of group: "?:", "?=", "?!", "?<=", "?<!", or a named one, "?<name>".
      ++at_;
      group.joins = source_.tempSubString(at_, 1) == u":" || source_.tempSubString(at_, 2) == u"<=";
      const bool named = at_ + 1 < source_.length() && source_.charAt(at_) == u'<' &&
                         u_isalpha(source_.charAt(at_ + 1));
      if (named) {
        const std::int32_t close = source_.indexOf(u'>', at_);
        at_ = close < 0 ? source_.length() : close + 1;
        group.joins = true;
        group.number = ++groupsOpened_;
      }
      while (!named && at_ < source_.length() &&
             icu::UnicodeString(u":=!<").indexOf(source_.charAt(at_)) >= 0) {
        ++at_;
      }
    } else {
      group.joins = true;
      group.number = ++groupsOpened_;
    }
    if (!group.joins) {
      endLongRun();
    }
    group.start = longRun_.length();
    group.breaks = longBreaks_;
    open_.push_back(group);
  }

  void closeGroup() {
    endRun();
    ++at_;
    if (open_.empty() || !open_.back().joins) {
      endLongRun();
      if (!open_.empty()) {
        open_.pop_back();
      }
      return;
    }
    const OpenGroup group = open_.back();
    open_.pop_back();
    if (group.breaks != longBreaks_) {
      longAtom_ = -1;
      return;
    }
    longAtom_ = group.start;
    if (group.number > 0) {
      groupTexts_[group.number] = longRun_.tempSubString(group.start);
    }
  }

  // "|": the long run kept, and begun again where its group began.
  void alternative() {
    endRun();
    ++at_;
    if (open_.empty() || !open_.back().joins || open_.back().breaks != longBreaks_) {
      endLongRun();
      return;
    }
    pushLongRun();
    longRun_.truncate(open_.back().start);
    longAtom_ = -1;
  }

  void quantifier() {
    endRun();
    bool mayBeAbsent = source_.charAt(at_) != u'+';
    if (source_.charAt(at_) == u'{') {
      const std::int32_t close = source_.indexOf(u'}', at_);
      const std::int32_t end = close < 0 ? source_.length() : close;
      // The least count is zero when its digits are all "0".
      for (std::int32_t index = at_ + 1; index < end && source_.charAt(index) != u','; ++index) {
        mayBeAbsent = mayBeAbsent && source_.charAt(index) == u'0';
      }
      at_ = close < 0 ? end : close + 1;
    } else {
      ++at_;
    }
    // A lazy or possessive quantifier's second character.
    if (at_ < source_.length() && (source_.charAt(at_) == u'?' || source_.charAt(at_) == u'+')) {
      ++at_;
    }
    if (mayBeAbsent && longAtom_ >= 0) {
      pushLongRun();
      longRun_.truncate(longAtom_);
    }
    longAtom_ = -1;
  }

  const icu::UnicodeString& source_;
  std::int32_t at_ = 0;
  std::vector<icu::UnicodeString> pieces_;
  icu::UnicodeString run_;
  icu::UnicodeString longRun_;
  std::int32_t longAtom_ = -1; // where the last atom begins in the long run, -1 when not in it
  std::uint32_t longBreaks_ = 0;
  std::vector<OpenGroup> open_;
  std::int32_t groupsOpened_ = 0;
  std::map<std::int32_t, icu::UnicodeString> groupTexts_;
};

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
  std::vector<icu::UnicodeString> pieces = SourcePieces(rule.pattern->pattern()).read();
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
