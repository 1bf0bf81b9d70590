#include "TesselCore/voice/cleanup/PatternSites.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "TesselCore/voice/cleanup/BackReference.h"
#include "TesselCore/voice/cleanup/BracketSet.h"

namespace tessel {

namespace {

// More literal words than this and a rule's sites keep only their first characters.
constexpr std::size_t mostWords = 64;
// The needs a rule keeps, the smallest sets first.
constexpr std::size_t mostNeeds = 2;
// The largest count of a quantifier {n,m} that ICU compiles.
constexpr std::int32_t largestCount = 0xFFFFFF;
// The flags that change nothing the reader reads: "." is read as every character, and \b, whose
// meaning UREGEX_UWORD changes, is not read at all. Under UREGEX_MULTILINE "^" is read as a line
// start, which tells nothing of the character before it. Any other flag (case-insensitive
// matching, comments, a literal pattern) changes what the pattern's characters match.
constexpr std::uint32_t readFlags = UREGEX_DOTALL | UREGEX_UNIX_LINES | UREGEX_UWORD |
                                    UREGEX_ERROR_ON_UNKNOWN_ESCAPES | UREGEX_MULTILINE;

// The counts of a quantifier.
constexpr std::int32_t unbounded = -1;
struct Interval {
  std::int32_t least = 0;
  std::int32_t most = unbounded;
};

// What holds for every match of a piece of a pattern.
struct Facts {
  bool nullable = false;              // it can match the empty text
  bool zeroWidth = false;             // an assertion, which matches no characters
  icu::UnicodeSet first;              // the characters a non-empty match can begin with
  icu::UnicodeSet last;               // … and end with
  icu::UnicodeSet alphabet;           // every character a match can hold
  std::vector<icu::UnicodeSet> needs; // each: the text holds one of its characters
  std::optional<std::vector<icu::UnicodeString>> words; // every match begins with one of them
  bool exact = false;                                   // every match is one of the words, no more
  // A look-behind (?<=…) or (?:^|(?<=…)): the characters it allows before the match.
  std::optional<icu::UnicodeSet> behind;
  bool orTextStart = false;
  bool textStart = false; // "^"
};

icu::UnicodeSet everyCharacter() {
  return icu::UnicodeSet(0, UCHAR_MAX_VALUE);
}

Facts characterFacts(const icu::UnicodeSet& set) {
  Facts facts;
  facts.first = set;
  facts.last = set;
  facts.alphabet = set;
  facts.needs.push_back(set);
  if (set.size() == 1) {
    facts.words = std::vector<icu::UnicodeString>{icu::UnicodeString(set.charAt(0))};
    facts.exact = true;
  }
  return facts;
}

Facts assertionFacts() {
  Facts facts;
  facts.nullable = true;
  facts.zeroWidth = true;
  return facts;
}

// Anything at all: a back reference.
Facts anythingFacts() {
  Facts facts;
  facts.nullable = true;
  facts.first = everyCharacter();
  facts.last = everyCharacter();
  facts.alphabet = everyCharacter();
  return facts;
}

// Adds the set to the list unless an equal one is there.
void addNeed(std::vector<icu::UnicodeSet>& needs, const icu::UnicodeSet& need) {
  if (std::find(needs.begin(), needs.end(), need) == needs.end()) {
    needs.push_back(need);
  }
}

// The words of a sequence of two pieces: each word of the first that reaches its end is
// carried on with each word of the second, up to mostWords.
std::optional<std::vector<icu::UnicodeString>>
joinedWords(const std::vector<icu::UnicodeString>& before,
            const std::vector<icu::UnicodeString>& after) {
  if (before.size() * after.size() > mostWords) {
    return std::nullopt;
  }
  std::vector<icu::UnicodeString> joined;
  for (const auto& one : before) {
    for (const auto& two : after) {
      joined.push_back(icu::UnicodeString(one).append(two));
    }
  }
  return joined;
}

// A sequence: the facts of its elements, in order.
Facts sequenceFacts(const std::vector<Facts>& elements) {
  if (elements.size() == 1) {
    return elements.front();
  }
  Facts facts;
  facts.nullable = true;
  facts.zeroWidth = true;
  facts.exact = true;
  // The words grow while every element so far is exact.
  std::vector<icu::UnicodeString> words{icu::UnicodeString()};
  bool growing = true;
  for (const Facts& element : elements) {
    if (facts.nullable) {
      facts.first.addAll(element.first);
    }
    facts.alphabet.addAll(element.alphabet);
    for (const auto& need : element.needs) {
      addNeed(facts.needs, need);
    }
    if (element.zeroWidth) {
      continue;
    }
    if (element.nullable) {
      facts.last.addAll(element.last);
    } else {
      facts.last = element.last;
    }
    if (growing) {
      std::optional<std::vector<icu::UnicodeString>> joined;
      if (element.words && !element.nullable) {
        joined = joinedWords(words, *element.words);
      }
      if (joined) {
        words = std::move(*joined);
        growing = element.exact;
      } else {
        growing = false;
        facts.exact = false;
      }
    }
    facts.exact = facts.exact && element.exact;
    facts.nullable = facts.nullable && element.nullable;
    facts.zeroWidth = false;
  }
  if (std::none_of(words.begin(), words.end(),
                   [](const icu::UnicodeString& word) { return word.isEmpty(); })) {
    facts.words = std::move(words);
  } else {
    facts.exact = false;
  }
  return facts;
}

// An alternation: the facts of its branches.
Facts alternationFacts(const std::vector<Facts>& branches) {
  if (branches.size() == 1) {
    return branches.front();
  }
  Facts facts;
  facts.words = std::vector<icu::UnicodeString>{};
  facts.exact = true;
  std::optional<icu::UnicodeSet> behind;
  bool orTextStart = false;
  bool behindKnown = true;
  icu::UnicodeSet smallestUnion;
  bool everyBranchNeeds = true;
  for (const Facts& branch : branches) {
    facts.nullable = facts.nullable || branch.nullable;
    facts.first.addAll(branch.first);
    facts.last.addAll(branch.last);
    facts.alphabet.addAll(branch.alphabet);
    if (facts.words && branch.words && !branch.nullable) {
      facts.words->insert(facts.words->end(), branch.words->begin(), branch.words->end());
    } else {
      facts.words.reset();
    }
    facts.exact = facts.exact && branch.exact;
    // (?:^|(?<=…)): the match begins the text or follows the look-behind.
    if (branch.textStart) {
      orTextStart = true;
    } else if (branch.behind) {
      behind = behind ? behind->addAll(*branch.behind) : *branch.behind;
    } else {
      behindKnown = false;
    }
    const auto smallest = std::min_element(
        branch.needs.begin(), branch.needs.end(),
        [](const icu::UnicodeSet& a, const icu::UnicodeSet& b) { return a.size() < b.size(); });
    if (smallest == branch.needs.end()) {
      everyBranchNeeds = false;
    } else {
      smallestUnion.addAll(*smallest);
    }
  }
  facts.zeroWidth = std::all_of(branches.begin(), branches.end(),
                                [](const Facts& branch) { return branch.zeroWidth; });
  if (!facts.words || facts.words->size() > mostWords) {
    facts.words.reset();
    facts.exact = false;
  }
  if (behindKnown && behind) {
    facts.behind = behind;
    facts.orTextStart = orTextStart;
  }
  // A set every branch needs, and the union of each branch's smallest.
  for (const auto& need : branches.front().needs) {
    if (std::all_of(branches.begin(), branches.end(), [&](const Facts& branch) {
          return std::find(branch.needs.begin(), branch.needs.end(), need) != branch.needs.end();
        })) {
      addNeed(facts.needs, need);
    }
  }
  if (everyBranchNeeds) {
    addNeed(facts.needs, smallestUnion);
  }
  return facts;
}

// The facts of a piece repeated from `least` times on: a repeated piece still begins with one
// of its words, but is no longer just one of them.
Facts repeatedFacts(Facts facts, std::int32_t least) {
  facts.exact = false;
  if (least == 0) {
    facts.nullable = true;
    facts.needs.clear();
    facts.words.reset();
  }
  return facts;
}

class Reader {
public:
  Reader(std::u16string_view pattern, std::uint32_t flags)
      : source_(pattern.data(), static_cast<std::int32_t>(pattern.size())),
        multiline_((flags & UREGEX_MULTILINE) != 0) {}

  std::optional<Facts> read() {
    Facts facts = alternation();
    if (!known_ || at_ != source_.length()) {
      return std::nullopt;
    }
    return facts;
  }

  // The elements of the top level when it is one sequence.
  const std::vector<Facts>& topElements() const { return topElements_; }

private:
  bool more() const { return at_ < source_.length(); }
  char16_t peek(std::int32_t ahead = 0) const {
    return at_ + ahead < source_.length() ? source_.charAt(at_ + ahead) : u'\0';
  }
  bool take(std::u16string_view text) {
    if (source_.compare(
            at_, static_cast<std::int32_t>(text.size()),
            icu::UnicodeString(false, text.data(), static_cast<std::int32_t>(text.size()))) == 0) {
      at_ += static_cast<std::int32_t>(text.size());
      return true;
    }
    return false;
  }
  Facts unknown() {
    known_ = false;
    at_ = source_.length();
    return anythingFacts();
  }

  // A character of the pattern, plain, quoted or escaped. ICU joins such characters in a row into
  // a string that it compares unit by unit, so a lone surrogate there matches half of a pair
  // (A\x{D83D} matches the start of "A😀") and a match may begin or end inside a pair, where no
  // site of characters lies: unknown. A set in brackets is matched by code point.
  Facts literalFacts(const icu::UnicodeSet& set) {
    if (set.size() == 1 && U_IS_SURROGATE(set.charAt(0))) {
      return unknown();
    }
    return characterFacts(set);
  }

  Facts alternation() {
    const bool top = depth_ == 0;
    std::vector<Facts> branches;
    std::vector<Facts> elements;
    while (true) {
      elements.clear();
      while (more() && (quoting_ || (peek() != u'|' && peek() != u')'))) {
        elements.push_back(quantified());
      }
      branches.push_back(sequenceFacts(elements));
      if (!take(u"|")) {
        break;
      }
    }
    if (top && branches.size() == 1) {
      topElements_ = elements;
    }
    return alternationFacts(branches);
  }

  // An atom and its quantifiers. Inside \Q…\E a quantifier's character is quoted; after one, a
  // quantifier applies to the last quoted character alone, as to the last of plain literals.
  //
  // A piece that can match the empty text, repeated more than once, has no sites: ICU's loops
  // can go round such a piece without reading a character, saving a backtracking state each time
  // (b(a*?)*?. fills ICU's stack at the text's end), so a try at a place that no match begins at
  // can fail with an engine error that a search of every place meets and a limited one does not.
  Facts quantified() {
    Facts atom = this->atom();
    while (known_ && more() && !quoting_) {
      Interval interval;
      if (take(u"*")) {
        interval = {0, unbounded};
      } else if (take(u"?")) {
        interval = {0, 1};
      } else if (take(u"+")) {
        interval = {1, unbounded};
      } else if (peek() == u'{') {
        const std::optional<Interval> counts = this->interval();
        if (!counts) {
          return unknown();
        }
        interval = *counts;
      } else {
        break;
      }
      const std::int32_t least = interval.least;
      if (atom.zeroWidth || (atom.nullable && (interval.most == unbounded || interval.most > 1))) {
        return unknown();
      }
      atom = repeatedFacts(std::move(atom), least);
      // A lazy or possessive quantifier matches the same texts.
      if (!take(u"?")) {
        take(u"+");
      }
    }
    return atom;
  }

  // The counts of the interval {n}, {n,} or {n,m} at the reader's place, which it moves past;
  // absent when it is not one as ICU reads it (ASCII digits, no spaces) or a count is past what
  // ICU compiles.
  std::optional<Interval> interval() {
    std::int32_t at = at_ + 1;
    const auto count = [&]() -> std::optional<std::int32_t> {
      std::int32_t value = 0;
      const std::int32_t first = at;
      for (; at < source_.length(); ++at) {
        const std::optional<std::int32_t> digit = asciiDigit(source_.charAt(at));
        if (!digit) {
          break;
        }
        value = value * decimalBase + *digit;
        if (value > largestCount) {
          return std::nullopt;
        }
      }
      return at > first ? std::optional<std::int32_t>(value) : std::nullopt;
    };
    const std::optional<std::int32_t> least = count();
    if (!least) {
      return std::nullopt;
    }
    std::int32_t most = *least;
    if (at < source_.length() && source_.charAt(at) == u',') {
      ++at;
      most = unbounded;
      if (at < source_.length() && source_.charAt(at) != u'}') {
        const std::optional<std::int32_t> upper = count();
        if (!upper) {
          return std::nullopt;
        }
        most = *upper;
      }
    }
    if (at >= source_.length() || source_.charAt(at) != u'}') {
      return std::nullopt;
    }
    at_ = at + 1;
    return Interval{*least, most};
  }

  Facts atom() {
    if (quoting_) {
      return quotedCharacter();
    }
    const char16_t unit = peek();
    if (unit == u'(') {
      return group();
    }
    if (unit == u'[') {
      const std::optional<BracketSet> set = readBracketSet(source_, at_);
      if (!set) {
        return unknown();
      }
      at_ = set->end;
      return characterFacts(set->characters);
    }
    if (unit == u'\\') {
      return escape();
    }
    if (unit == u'.') {
      ++at_;
      return characterFacts(everyCharacter());
    }
    if (unit == u'^' || unit == u'$') {
      ++at_;
      Facts facts = assertionFacts();
      facts.textStart = unit == u'^' && !multiline_;
      return facts;
    }
    if (unit == u'*' || unit == u'+' || unit == u'?' || unit == u'{' || unit == u'}' ||
        unit == u']') {
      return unknown();
    }
    const UChar32 character = source_.char32At(at_);
    at_ += U16_LENGTH(character);
    return literalFacts(icu::UnicodeSet(character, character));
  }

  Facts escape() {
    const char16_t next = peek(1);
    if (next == u'Q') {
      at_ += 2;
      quoting_ = true;
      if (endQuote()) {
        return sequenceFacts({}); // an empty quote: nothing for a quantifier to apply to
      }
      return quotedCharacter();
    }
    if (const std::optional<BackReference> reference =
            readBackReference(source_, at_, groupsOpened_)) {
      at_ = reference->end;
      return anythingFacts();
    }
    const std::optional<BracketSet> set = readEscapeSet(source_, at_);
    if (!set) {
      return unknown();
    }
    at_ = set->end;
    return literalFacts(set->characters);
  }

  // One character of a quoted run, after which the quote ends at "\E" or the pattern's end.
  Facts quotedCharacter() {
    const UChar32 character = source_.char32At(at_);
    at_ += U16_LENGTH(character);
    endQuote();
    return literalFacts(icu::UnicodeSet(character, character));
  }

  // Whether the quote has ended at the reader's place, moving past its "\E".
  bool endQuote() {
    if (take(u"\\E") || !more()) {
      quoting_ = false;
    }
    return !quoting_;
  }

  Facts group() {
    ++at_;
    enum class Kind { plain, ahead, notAhead, behind, notBehind } kind = Kind::plain;
    if (peek() != u'?') {
      ++groupsOpened_; // a capturing group: back references count the groups opened
    } else if (take(u"?:")) {
      kind = Kind::plain;
    } else if (take(u"?=")) {
      kind = Kind::ahead;
    } else if (take(u"?!")) {
      kind = Kind::notAhead;
    } else if (take(u"?<=")) {
      kind = Kind::behind;
    } else if (take(u"?<!")) {
      kind = Kind::notBehind;
    } else if (peek() == u'?') {
      return unknown();
    }
    ++depth_;
    Facts inner = alternation();
    --depth_;
    if (!take(u")")) {
      return unknown();
    }
    switch (kind) {
    case Kind::plain:
      return inner;
    case Kind::ahead: {
      Facts facts = assertionFacts();
      facts.needs = inner.needs;
      return facts;
    }
    case Kind::behind: {
      Facts facts = assertionFacts();
      facts.needs = inner.needs;
      if (!inner.nullable) {
        facts.behind = inner.last;
      }
      return facts;
    }
    case Kind::notAhead:
    case Kind::notBehind:
      return assertionFacts();
    }
    return unknown();
  }

  icu::UnicodeString source_;
  bool multiline_ = false;
  std::int32_t at_ = 0;
  int depth_ = 0;
  bool known_ = true;
  bool quoting_ = false; // inside \Q…\E
  std::int32_t groupsOpened_ = 0;
  std::vector<Facts> topElements_;
};

// The lead and anchor of a sequence: the last element that must match and whose first
// characters none of the elements before it can hold.
void findLead(const std::vector<Facts>& elements, MatchSites& sites) {
  std::size_t firstConsuming = 0;
  while (firstConsuming < elements.size() && elements[firstConsuming].zeroWidth) {
    ++firstConsuming;
  }
  icu::UnicodeSet lead;
  for (std::size_t index = firstConsuming; index < elements.size(); ++index) {
    const Facts& element = elements[index];
    if (element.zeroWidth) {
      continue;
    }
    if (index > firstConsuming && !element.nullable && !lead.containsSome(element.first)) {
      sites.lead = lead;
      sites.anchor = element.first;
    }
    lead.addAll(element.alphabet);
  }
}

// The leading look-behind of a sequence.
void findBehind(const std::vector<Facts>& elements, MatchSites& sites) {
  for (const Facts& element : elements) {
    if (!element.zeroWidth) {
      return;
    }
    if (element.behind && !element.behind->isEmpty()) {
      sites.behind = *element.behind;
      sites.orTextStart = element.orTextStart;
      return;
    }
  }
}

} // namespace

std::shared_ptr<const MatchSites> sitesOf(const icu::RegexPattern& pattern) {
  const icu::UnicodeString& source = pattern.pattern();
  return sitesOf(std::u16string_view(source.getBuffer(), static_cast<std::size_t>(source.length())),
                 pattern.flags());
}

std::shared_ptr<const MatchSites> sitesOf(std::u16string_view pattern, std::uint32_t flags) {
  if ((flags & ~readFlags) != 0) {
    return nullptr;
  }
  Reader reader(pattern, flags);
  const std::optional<Facts> facts = reader.read();
  if (!facts || facts->nullable || facts->first.isEmpty()) {
    return nullptr;
  }
  MatchSites sites;
  sites.starts = facts->first;
  if (facts->words && !facts->words->empty()) {
    sites.words = *facts->words;
  }
  findBehind(reader.topElements(), sites);
  findLead(reader.topElements(), sites);
  // A need that holds every start tells nothing the starts do not.
  std::vector<icu::UnicodeSet> needs;
  std::copy_if(facts->needs.begin(), facts->needs.end(), std::back_inserter(needs),
               [&](const icu::UnicodeSet& need) { return !need.containsAll(sites.starts); });
  std::stable_sort(
      needs.begin(), needs.end(),
      [](const icu::UnicodeSet& a, const icu::UnicodeSet& b) { return a.size() < b.size(); });
  needs.resize(std::min(needs.size(), mostNeeds));
  sites.needs = std::move(needs);
  return matchSites(std::move(sites));
}

} // namespace tessel
