#include "TesselCore/voice/cleanup/BracketSet.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace tessel {

namespace {

// One past the last code point.
constexpr UChar32 pastLastCodePoint = UCHAR_MAX_VALUE + 1;
// The surrogates, kept a stretch apart: a set may hold them as lone code points.
constexpr UChar32 firstSurrogate = 0xD800;
constexpr UChar32 pastLastSurrogate = 0xE000;

// The escapes that ICU's pattern scanner hands to its unescaping (\uhhhh, \Uhhhhhhhh, \xhh,
// \x{h…}, \cX, \a \e \f \n \r \t), each one character.
constexpr std::u16string_view unescapedLetters = u"acefnrtuUx";

// The classes that ICU's regular expressions name by a letter, as its compiler defines them; the
// upper-case letter is the complement, whose membership changes at the same characters.
const icu::UnicodeSet* letterClass(char16_t letter) {
  struct LetterClass {
    char16_t letter;
    const char16_t* pattern;
  };
  static constexpr std::array<LetterClass, 5> definitions{{
      {u's', u"[\\p{White_Space}]"},
      {u'd', u"[\\p{Nd}]"},
      {u'w', u"[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\u200c\\u200d]"},
      {u'h', u"[\\p{Zs}\\t]"},
      {u'v', u"[\\n-\\r\\u0085\\u2028\\u2029]"},
  }};
  static const std::array<icu::UnicodeSet, definitions.size()> sets = [] {
    std::array<icu::UnicodeSet, definitions.size()> built;
    for (std::size_t index = 0; index < definitions.size(); ++index) {
      UErrorCode status = U_ZERO_ERROR;
      built[index].applyPattern(icu::UnicodeString(definitions[index].pattern), status);
      built[index].freeze();
    }
    return built;
  }();
  const auto lower = static_cast<char16_t>(u_tolower(letter));
  for (std::size_t index = 0; index < definitions.size(); ++index) {
    if (definitions[index].letter == lower) {
      return &sets[index];
    }
  }
  return nullptr;
}

// The set of a property as ICU's regular expressions first try it, [\p{name}]; absent for the
// names only they know.
std::optional<icu::UnicodeSet> propertySet(const icu::UnicodeString& name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeSet set(icu::UnicodeString(u"[\\p{").append(name).append(u"}]"), status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  return set;
}

// The characters at which the membership of a set in brackets can change (a superset of its
// range ends, unsorted), or absent when it holds an escape or a property the reader does not
// know. Structure ("[", "^", "-", "&&", "]") counts as literal characters, which only adds
// stretches.
class Edges {
public:
  std::optional<std::vector<UChar32>> of(const icu::UnicodeString& source) {
    edges_ = {0, firstSurrogate, pastLastSurrogate, pastLastCodePoint};
    const std::int32_t length = source.length();
    for (std::int32_t at = 0; at < length;) {
      const UChar32 character = source.char32At(at);
      if (character == u'\\') {
        at = addEscape(source, at);
        if (at < 0) {
          return std::nullopt;
        }
        continue;
      }
      if (character == u'[' && at + 1 < length && source.charAt(at + 1) == u':' &&
          !posixProperty(source, at)) {
        return std::nullopt;
      }
      addCharacter(character);
      at += U16_LENGTH(character);
    }
    return std::move(edges_);
  }

private:
  void addCharacter(UChar32 character) {
    edges_.push_back(character);
    edges_.push_back(character + 1);
  }
  void addSet(const icu::UnicodeSet& set) {
    for (std::int32_t range = 0; range < set.getRangeCount(); ++range) {
      edges_.push_back(set.getRangeStart(range));
      edges_.push_back(set.getRangeEnd(range) + 1);
    }
  }

  // "[:name:]" or "[:^name:]" at `at`: false when it ends but names no property the reader
  // knows. Without its ":]" ICU reads the characters as they are.
  bool posixProperty(const icu::UnicodeString& source, std::int32_t at) {
    const std::int32_t nameStart = at + (source.charAt(at + 2) == u'^' ? 3 : 2);
    const std::int32_t close = source.indexOf(u":]", nameStart);
    if (close < 0) {
      return true;
    }
    const auto set = propertySet(icu::UnicodeString(source, nameStart, close - nameStart));
    if (set) {
      addSet(*set);
    }
    return set.has_value();
  }

public:
  // Adds the edges of the escape whose backslash is at `at`; the index after it, or -1 when the
  // reader does not know it.
  std::int32_t addEscape(const icu::UnicodeString& source, std::int32_t at) {
    constexpr std::int32_t unknown = -1;
    const std::int32_t length = source.length();
    if (at + 1 >= length) {
      return unknown;
    }
    const char16_t letter = source.charAt(at + 1);
    if (letter == u'Q') {
      // Quoted up to "\E" or the end.
      const std::int32_t close = source.indexOf(u"\\E", at + 2);
      const std::int32_t end = close < 0 ? length : close;
      for (std::int32_t index = at + 2; index < end;) {
        const UChar32 character = source.char32At(index);
        addCharacter(character);
        index += U16_LENGTH(character);
      }
      return close < 0 ? length : close + 2;
    }
    if (const icu::UnicodeSet* set = letterClass(letter)) {
      addSet(*set);
      return at + 2;
    }
    if (letter == u'p' || letter == u'P' || letter == u'N') {
      const std::int32_t close = source.indexOf(u'}', at + 2);
      if (source.charAt(at + 2) != u'{' || close < 0) {
        return unknown;
      }
      const icu::UnicodeString name(source, at + 3, close - at - 3);
      if (letter == u'N') {
        std::string charName;
        name.toUTF8String(charName);
        UErrorCode status = U_ZERO_ERROR;
        const UChar32 named = u_charFromName(U_UNICODE_CHAR_NAME, charName.c_str(), &status);
        if (U_FAILURE(status)) {
          return unknown;
        }
        addCharacter(named);
      } else if (const auto set = propertySet(name)) {
        addSet(*set);
      } else {
        return unknown;
      }
      return close + 1;
    }
    if (unescapedLetters.find(letter) != std::u16string_view::npos) {
      std::int32_t next = at + 1;
      const UChar32 character = source.unescapeAt(next);
      if (character < 0) {
        return unknown;
      }
      addCharacter(character);
      return next;
    }
    if (u_isalnum(letter)) {
      return unknown; // octal, back references, letters ICU may read one day
    }
    // An escaped character that is not a letter stands for itself: "\]", "\-", "\$", "\\".
    const UChar32 character = source.char32At(at + 1);
    addCharacter(character);
    return at + 1 + U16_LENGTH(character);
  }

private:
  std::vector<UChar32> edges_;
};

// The set in brackets from `start` compiled alone, and the index just past its closing bracket.
struct CompiledSet {
  std::unique_ptr<icu::RegexPattern> pattern;
  std::int32_t end = 0;
};

std::optional<CompiledSet> compiledSet(const icu::UnicodeString& pattern, std::int32_t start) {
  if (start >= pattern.length() || pattern.charAt(start) != u'[') {
    return std::nullopt;
  }
  for (std::int32_t close = pattern.indexOf(u']', start + 1); close >= 0;
       close = pattern.indexOf(u']', close + 1)) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString(pattern, start, close + 1 - start), error, status));
    if (U_SUCCESS(status)) {
      return CompiledSet{std::move(compiled), close + 1};
    }
  }
  return std::nullopt;
}

} // namespace

std::optional<BracketSet> readBracketSet(const icu::UnicodeString& pattern, std::int32_t start) {
  const std::optional<CompiledSet> compiled = compiledSet(pattern, start);
  if (!compiled) {
    return std::nullopt;
  }
  std::optional<std::vector<UChar32>> edges =
      Edges().of(icu::UnicodeString(pattern, start, compiled->end - start));
  if (!edges) {
    return std::nullopt;
  }
  std::sort(edges->begin(), edges->end());
  edges->erase(std::unique(edges->begin(), edges->end()), edges->end());

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(compiled->pattern->matcher(status));
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  icu::UnicodeString one;
  const auto accepts = [&](UChar32 character) {
    one.setTo(character);
    matcher->reset(one);
    return matcher->matches(status);
  };
  BracketSet set;
  set.end = compiled->end;
  for (std::size_t index = 0; index + 1 < edges->size() && (*edges)[index] < pastLastCodePoint;
       ++index) {
    const UChar32 first = (*edges)[index];
    const UChar32 last = (*edges)[index + 1] - 1;
    const bool holdsFirst = accepts(first);
    if (last != first && accepts(last) != holdsFirst) {
      return std::nullopt;
    }
    if (holdsFirst) {
      set.characters.add(first, last);
    }
  }
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  return set;
}

std::optional<BracketSet> readEscapeSet(const icu::UnicodeString& pattern, std::int32_t start) {
  const std::optional<std::int32_t> end = escapeEnd(pattern, start);
  if (!end) {
    return std::nullopt;
  }
  const icu::UnicodeString inBrackets =
      icu::UnicodeString(u'[').append(pattern, start, *end - start).append(u']');
  std::optional<BracketSet> set = readBracketSet(inBrackets, 0);
  if (!set || set->end != inBrackets.length()) {
    return std::nullopt;
  }
  set->end = *end;
  return set;
}

std::optional<std::int32_t> escapeEnd(const icu::UnicodeString& pattern, std::int32_t start) {
  if (start + 1 >= pattern.length() || pattern.charAt(start) != u'\\' ||
      pattern.charAt(start + 1) == u'Q') {
    return std::nullopt;
  }
  const std::int32_t end = Edges().addEscape(pattern, start);
  if (end < 0) {
    return std::nullopt;
  }
  return end;
}

std::optional<std::int32_t> bracketSetEnd(const icu::UnicodeString& pattern, std::int32_t start) {
  const std::optional<CompiledSet> compiled = compiledSet(pattern, start);
  if (!compiled) {
    return std::nullopt;
  }
  return compiled->end;
}

} // namespace tessel
