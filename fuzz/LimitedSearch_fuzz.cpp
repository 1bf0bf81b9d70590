// The search limited to the sites of a pattern against ICU's search of every place, on patterns
// that a small grammar builds from the bytes (groups, lazy, greedy and possessive quantifiers,
// alternation, back references, look-arounds, sets, anchors, \Q…\E, compile flags) and texts of
// ASCII, kana, kanji, combining marks, surrogate pairs and line terminators. Where the reader
// gives the pattern sites, both limited searches (by the sites' sets and by a site table's
// classes) must find exactly the matches of the search everywhere, with no match where an engine
// error ends that search; a difference stops the run, naming the pattern and the text.
//
// Bytes: the first picks the flags, the second how many of the following bytes build the pattern
// (at most half of them); each byte after those adds one piece to the text (or none).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "TesselCore/voice/cleanup/PatternCompiler.h"
#include "TesselCore/voice/cleanup/PatternSites.h"
#include "TesselCore/voice/cleanup/SiteCheck.h"
#include "TesselCore/voice/cleanup/SiteTable.h"

namespace {

// The bytes of one part of the input, read one at a time; zeros once they run out.
class Bytes {
public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  bool more() const { return at_ < size_; }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

template <std::size_t size>
const char16_t* pick(const std::array<const char16_t*, size>& choices, std::uint8_t byte) {
  return choices[byte % size];
}

// The characters, sets and escapes of the pattern grammar, and the pieces of the texts: the
// texts are made of what the patterns name, and more.
constexpr std::array<const char16_t*, 12> literals{u"a",  u"b", u"x",       u"-",  u"あ", u"ア",
                                                   u"漢", u"😀", u"e\u0301", u"、", u" ",  u"\\n"};
constexpr std::array<const char16_t*, 14> sets{u"[ab]",      u"[^a]",
                                               u"[a-c]",     u"\\s",
                                               u"\\d",       u"\\w",
                                               u".",         u"\\p{Hiragana}",
                                               u"\\p{Han}",  u"[\\x{1F600}a]",
                                               u"\\S",       u"[\\s、&&[^\\n]]",
                                               u"[\\p{Mn}]", u"\\R"};
constexpr std::array<const char16_t*, 6> quoted{u"a", u".", u"(", u"E", u"\\", u"😀"};
constexpr std::array<const char16_t*, 4> lookArounds{u"(?=", u"(?!", u"(?<=", u"(?<!"};
constexpr std::array<const char16_t*, 4> anchors{u"^", u"$", u"^", u"$"};
// Forms that leave a pattern without sites, now and then.
constexpr std::array<const char16_t*, 8> rarities{u"\\b",    u"\\A",     u"\\z",  u"\\G",
                                                  u"\\k<n>", u"(?<n>x)", u"(?i)", u"\\0101"};
constexpr std::array<const char16_t*, 10> quantifiers{u"*",    u"+",     u"?",     u"{2}", u"{0,2}",
                                                      u"{1,}", u"{0,1}", u"{3,5}", u"*",   u"?"};
constexpr std::array<const char16_t*, 3> quantifierKinds{u"", u"?", u"+"};
constexpr std::array<const char16_t*, 23> textPieces{
    u"a",      u"b",      u"x",      u"-",  u"ab",     u"あ", u"ア",   u"漢",
    u"😀",      u"e",      u"\u0301", u"、", u" ",      u"\n", u"\r\n", u"\r",
    u"\u2028", u"\u0085", u"1",      u"ー", u"\u3000", u"bb", u""};
constexpr std::array<std::uint32_t, 8> flagChoices{0,
                                                   0,
                                                   0,
                                                   UREGEX_MULTILINE,
                                                   UREGEX_DOTALL,
                                                   UREGEX_UNIX_LINES | UREGEX_MULTILINE,
                                                   UREGEX_CASE_INSENSITIVE,
                                                   UREGEX_UWORD};

// Nesting deeper than this adds little but time.
constexpr int deepest = 3;
// Bytes of the pattern and pieces of the text at most: longer ones add only time, and ICU's own
// search can take exponential time on a short text.
constexpr std::size_t mostPatternBytes = 48;
constexpr std::size_t mostTextPieces = 40;

class PatternBuilder {
public:
  explicit PatternBuilder(Bytes bytes) : bytes_(bytes) {}

  icu::UnicodeString build() {
    icu::UnicodeString pattern;
    alternation(pattern, 0);
    return pattern;
  }

private:
  void alternation(icu::UnicodeString& out, int depth) {
    sequence(out, depth);
    while (bytes_.more() && bytes_.next() % 4 == 0) {
      out.append(u'|');
      sequence(out, depth);
    }
  }

  void sequence(icu::UnicodeString& out, int depth) {
    // Up to this many elements; an empty sequence is an empty branch, or an empty group.
    constexpr int longest = 6;
    const int count = bytes_.next() % (longest + 1);
    for (int index = 0; index < count && bytes_.more(); ++index) {
      element(out, depth);
    }
  }

  void element(icu::UnicodeString& out, int depth) {
    const std::uint8_t choice = bytes_.next() % 16;
    if (choice < 4 || (choice >= 6 && choice < 10 && depth >= deepest)) {
      out.append(pick(literals, bytes_.next()));
    } else if (choice < 6) {
      out.append(pick(sets, bytes_.next()));
    } else if (choice < 8) {
      group(out, u"(", depth);
    } else if (choice == 8) {
      group(out, u"(?:", depth);
    } else if (choice == 9) {
      group(out, pick(lookArounds, bytes_.next()), depth);
    } else if (choice < 12) {
      backReference(out);
    } else if (choice == 12) {
      out.append(pick(anchors, bytes_.next()));
    } else if (choice == 13) {
      out.append(u"\\Q");
      const int count = 1 + bytes_.next() % 3;
      for (int index = 0; index < count; ++index) {
        out.append(pick(quoted, bytes_.next()));
      }
      if (bytes_.next() % 4 != 0) {
        out.append(u"\\E");
      }
    } else {
      out.append(pick(rarities, bytes_.next()));
    }
    const std::uint8_t quantifier = bytes_.next();
    if (quantifier % 3 == 0) {
      out.append(pick(quantifiers, quantifier / 3));
      out.append(pick(quantifierKinds, bytes_.next()));
    }
  }

  void group(icu::UnicodeString& out, const char16_t* opening, int depth) {
    if (opening[1] != u'?') {
      ++groupsOpened_;
    }
    out.append(opening);
    alternation(out, depth + 1);
    out.append(u')');
  }

  // A back reference to a group opened before it (one that is still open, now and then), as
  // ICU compiles no other; a literal when there is none.
  void backReference(icu::UnicodeString& out) {
    const std::uint8_t byte = bytes_.next();
    if (groupsOpened_ == 0) {
      out.append(pick(literals, byte));
      return;
    }
    out.append(u'\\');
    out.append(icu::UnicodeString::fromUTF8(std::to_string(1 + byte % groupsOpened_)));
  }

  Bytes bytes_;
  int groupsOpened_ = 0;
};

// Whether ICU's own search of every place ends within a time limit (in ICU's units of about a
// millisecond). ICU's backtracking takes exponential time on some patterns; there a search of
// every place says nothing in time, and the limited search, which makes some of its tries, no
// more. On the others a limited search that never returns ends the run by libFuzzer's timeout.
// The limit leaves room for a try that fills ICU's stack (some hundreds of units), whose engine
// error the limited search must meet too.
bool searchEverywhereEnds(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
  constexpr std::int32_t timeLimit = 1000;
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
  if (U_FAILURE(status)) {
    return false;
  }
  matcher->setTimeLimit(timeLimit, status);
  while (U_SUCCESS(status) && matcher->find(status)) {
  }
  return status != U_REGEX_TIME_OUT;
}

icu::UnicodeString textOf(Bytes bytes) {
  icu::UnicodeString text;
  for (std::size_t count = 0; bytes.more() && count < mostTextPieces; ++count) {
    text.append(pick(textPieces, bytes.next()));
  }
  return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t header = 2;
  if (size < header) {
    return 0;
  }
  const std::uint32_t flags = flagChoices[data[0] % flagChoices.size()];
  // At most half of the rest builds the pattern, so that the text is seldom empty.
  const std::size_t patternBytes =
      std::min<std::size_t>(data[1] % mostPatternBytes, (size - header) / 2);
  const icu::UnicodeString source = PatternBuilder(Bytes(data + header, patternBytes)).build();
  const tessel::CompiledPattern compiled = tessel::compilePattern(
      std::u16string_view(source.getBuffer(), static_cast<std::size_t>(source.length())), flags);
  if (compiled.pattern == nullptr) {
    return 0;
  }
  const auto sites = tessel::sitesOf(*compiled.pattern);
  if (sites == nullptr) {
    return 0;
  }
  // Through UTF-8 and back, as the check reads it.
  const std::string text =
      tessel::toUtf8(textOf(Bytes(data + header + patternBytes, size - header - patternBytes)));
  if (!searchEverywhereEnds(*compiled.pattern, tessel::toUnicode(text))) {
    return 0;
  }
  const tessel::SiteTable table({sites}, "Fuzz");
  const std::string name = tessel::toUtf8(source);
  const tessel::SitedRules rules{"Fuzz", &table, {{name, compiled.pattern, sites, nullptr, {}}}};
  if (const auto miss = tessel::SiteCheck::firstMiss(rules, rules.rules.front(), text)) {
    std::fprintf(stderr, "flags %u: %s\n", flags, tessel::SiteCheck::describe(*miss).c_str());
    std::abort();
  }
  return 0;
}
