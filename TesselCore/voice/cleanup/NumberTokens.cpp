/*
 * Finds numbers in Japanese text and gives each a canonical value, so that differently written
 * numerals can be compared. The text is first normalised (width folded, gaps after big units
 * closed, kanji tens joined), then searched for numbers, and the unit right after each is added to
 * its token. Token offsets count UTF-16 units of the normalised text, not of the caller's.
 * `restatedIndexes` and `removing` normalise the text again to use those offsets, so they need the
 * same text that `numberTokens` was given.
 */
#include "TesselCore/voice/cleanup/NumberTokens.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/voice/cleanup/PatternCompiler.h"

namespace tessel::TidyGuard {

namespace {

struct NumberPatterns {
  Pattern number;
  Pattern unit; // searched from the end of a number, "^" at the start of that range
  Pattern kanjiTens;
  Pattern bigUnitGap;
  Pattern fillerGap; // searched between two numbers, "^" and "$" at the gap's bounds
};

// The patterns, built once on first use. The initialisers follow the order of the struct's fields,
// so the two must change together. A kanji numeral is a number only before a counter word: 三 alone
// is none, while 三つ gives 三 with an empty unit, because つ is in the number's look-ahead but not
// among the units.
const NumberPatterns& patterns() {
  static const NumberPatterns built{
      builtInPattern(
          uR"([0-9][0-9,]*(?:\.[0-9]+)?(?:[万億兆][0-9〇一二三四五六七八九十百千]*)*|[〇一二三四五六七八九十百千万億兆]+(?=時|分|秒|日|月|年|円|人|個|本|枚|回|台|件|歳|才|階|番|号|週|割|倍|度|つ|キロ|メートル|グラム|パーセント|%|ページ|パック))",
          patternRuleSet),
      builtInPattern(u"^(?:時半?|月|日|円|人|個|本|枚|回|台|件|歳|才|階|番|号|週|割|倍|度|分|秒|年|"
                     u"ページ目?|キロ|メートル|グラム|パーセント|%)",
                     patternRuleSet),
      builtInPattern(
          u"(?<![0-9〇一二三四五六七八九十百千万])([二三四五六七八九]?十)[ 　]?([1-9])(?![0-9])",
          patternRuleSet),
      builtInPattern(u"(?<=[万億兆])[ 　]+(?=[0-9]+(?![0-9.,万億兆]))", patternRuleSet),
      builtInPattern(u"^[ 　の、,に]*(?:(?:えっ?と|えーと?|あ)[ 　の、,に]*)?$", patternRuleSet),
  };
  return built;
}

// The position of a character is its value, so 〇 has to stay first.
constexpr std::u16string_view kanjiDigits = u"〇一二三四五六七八九";

std::optional<int> kanjiDigit(char16_t unit) {
  const auto found = kanjiDigits.find(unit);
  if (found == std::u16string_view::npos) {
    return std::nullopt;
  }
  return static_cast<int>(found);
}

std::optional<double> smallUnit(char16_t unit) {
  switch (unit) {
  case u'十':
    return 10;
  case u'百':
    return 100;
  case u'千':
    return 1000;
  default:
    return std::nullopt;
  }
}

std::optional<double> bigUnit(char16_t unit) {
  switch (unit) {
  case u'万':
    return 1e4;
  case u'億':
    return 1e8;
  case u'兆':
    return 1e12;
  default:
    return std::nullopt;
  }
}

// The buffer read as a decimal number; 0 when it does not read as one whole.
double readDecimal(const std::string& buffer) {
  double value = 0;
  // Parsing stops at the second point of "1.2.3" without an error, so the end is compared as well
  // and such a run reads as 0.
  const auto [end, error] = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (error != std::errc() || end != buffer.data() + buffer.size()) {
    return 0;
  }
  return value;
}

// Reads a numeral in sections that a big unit closes. In 三千五百万, 三 and 千 make the section 3000, 五
// and 百 raise it to 3500, and 万 moves 3500 × 10000 = 35000000 to the total. In 1万5000 the digits
// after 万 are still in the buffer at the end and are added last.
double mixedNumeral(const icu::UnicodeString& s) {
  double total = 0;
  double section = 0;
  double current = 0;
  bool currentSet = false;
  std::string buffer;
  for (std::int32_t index = 0; index < s.length(); ++index) {
    const char16_t unit = s.charAt(index);
    if (isAsciiDigit(unit) || unit == u'.') {
      buffer += static_cast<char>(unit);
      continue;
    }
    // A run of ASCII digits ends at the first other character, and its value then acts like a
    // kanji digit before the unit: 1.5万 is 1.5 × 10000.
    if (!buffer.empty()) {
      current = readDecimal(buffer);
      currentSet = true;
      buffer.clear();
    }
    if (const auto digit = kanjiDigit(unit)) {
      current = *digit;
      currentSet = true;
    } else if (const auto small = smallUnit(unit)) {
      // A unit with no digit before it counts once: 百二十 is 1 × 100 + 2 × 10.
      section += (currentSet ? current : 1) * *small;
      current = 0;
      currentSet = false;
    } else if (const auto big = bigUnit(unit)) {
      double v = section + (currentSet ? current : 0);
      // Nothing before the unit means one of it, so 万 alone is 10000. An unreadable run, as in
      // 1.2.3万, also arrives here as 0 and gives 10000.
      if (v == 0) {
        v = 1;
      }
      total += v * *big;
      section = 0;
      current = 0;
      currentSet = false;
    }
  }
  const double last = !buffer.empty() ? readDecimal(buffer) : (currentSet ? current : 0);
  return total + section + last;
}

// The shortest digits that read back as the same double, so 10002.5 stays "10002.5"; empty if the
// conversion fails.
std::string shortestText(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

const std::map<std::string_view, std::vector<std::string_view>>& numberWords() {
  static const std::map<std::string_view, std::vector<std::string_view>> words{
      {"1", {"ワン"}},
      {"2", {"ツー", "トゥー"}},
      {"3", {"スリー"}},
      {"4", {"フォー"}},
      {"5", {"ファイブ", "ファイヴ"}},
      {"6", {"シックス"}},
      {"7", {"セブン", "セヴン"}},
      {"8", {"エイト"}},
      {"9", {"ナイン"}},
      {"10", {"テン"}},
      {"11", {"イレブン"}},
      {"12", {"トゥエルブ"}},
      {"13", {"サーティーン"}},
      {"14", {"フォーティーン"}},
      {"15", {"フィフティーン"}},
      {"16", {"シックスティーン"}},
      {"17", {"セブンティーン"}},
      {"18", {"エイティーン"}},
      {"19", {"ナインティーン"}},
      {"20", {"トゥエンティ"}},
  };
  return words;
}

icu::UnicodeString joinKanjiTens(const icu::UnicodeString& text) {
  icu::UnicodeString out = text;
  const auto matches = findAll(*patterns().kanjiTens, text);
  // Goes from the last match to the first: a replacement can shorten the text, and the offsets of
  // the matches before it must still hold in `out`.
  for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
    const icu::UnicodeString tens = match->group(text, 1);
    const icu::UnicodeString digit = match->group(text, 2);
    char16_t tensDigit = u'1';
    // A bare 十 keeps the 1 (十3 → 13); otherwise the first character is the tens digit (二十 5 → 25).
    if (tens != icu::UnicodeString(u"十")) {
      tensDigit = static_cast<char16_t>(u'0' + kanjiDigit(tens.charAt(0)).value_or(1));
    }
    icu::UnicodeString replacement;
    replacement.append(tensDigit).append(digit);
    out.replace(match->start(), match->end() - match->start(), replacement);
  }
  return out;
}

icu::UnicodeString normalizedUnicode(std::string_view text) {
  // Folding comes first because the patterns look for ASCII digits and would pass over ５. Gaps are
  // closed before the tens are joined, so 1万 二十5 becomes 1万 25 and keeps its space.
  icu::UnicodeString unicode = toUnicode(fromScalars(foldedScalars(text)));
  replaceAll(*patterns().bigUnitGap, unicode, {});
  return joinKanjiTens(unicode);
}

bool isSpace(char16_t unit) {
  return unit == u' ' || unit == u'\u3000';
}

} // namespace

std::vector<char32_t> foldedScalars(std::string_view text) {
  std::vector<char32_t> folded = scalars(text);
  for (auto& scalar : folded) {
    if (scalar >= 0xFF01 && scalar <= 0xFF5E) {
      // The full-width block runs parallel to ASCII: U+FF10 (０) less 0xFEE0 is 0x30 (0). One
      // scalar replaces one scalar, so their number does not change.
      scalar -= 0xFEE0;
    }
  }
  return folded;
}

std::string normalizedNumerals(std::string_view text) {
  return toUtf8(normalizedUnicode(text));
}

std::string joinKanjiTens(std::string_view text) {
  return toUtf8(joinKanjiTens(toUnicode(text)));
}

const Pattern& numberPattern() {
  return patterns().number;
}

std::string numberValue(std::string_view matched) {
  std::string plain;
  for (const char c : matched) {
    if (c != ',') {
      plain += c;
    }
  }
  // Plain digits are returned as text, never as a number, which keeps the leading zero of 0120. A
  // match of commas alone leaves nothing and gives "0".
  if (isAsciiDigits(plain)) {
    return plain.empty() ? "0" : plain;
  }
  const icu::UnicodeString s = toUnicode(plain);
  const bool hasBigUnit = s.indexOf(u'万') >= 0 || s.indexOf(u'億') >= 0 || s.indexOf(u'兆') >= 0;
  // A decimal keeps its spelling unless a big unit scales it: 3.5 stays, while 1.5万 goes on to be
  // calculated.
  if (s.indexOf(u'.') >= 0 && !hasBigUnit) {
    return plain;
  }
  bool allKanjiDigits = true;
  std::string digits;
  for (std::int32_t index = 0; index < s.length() && allKanjiDigits; ++index) {
    const auto digit = kanjiDigit(s.charAt(index));
    allKanjiDigits = digit.has_value();
    digits += static_cast<char>('0' + digit.value_or(0));
  }
  // This must come before the mixed reading, which would let each digit of 二〇二六 replace the one
  // before it. 十 is not in the digit table, so 二十 does not end here.
  if (allKanjiDigits) {
    return digits;
  }
  const double value = mixedNumeral(s);
  // The bound lies below the largest long long, so the cast further down cannot overflow. Written
  // as a negated comparison, it would catch NaN too. 9,000,000兆 is exactly 9 × 10^18 and comes
  // back with its commas.
  if (!(std::fabs(value) < 9e18)) {
    return std::string(matched);
  }
  if (value == std::trunc(value)) {
    return std::to_string(static_cast<long long>(value));
  }
  return shortestText(value);
}

std::vector<NumberToken> numberTokens(std::string_view text) {
  const icu::UnicodeString n = normalizedUnicode(text);
  std::vector<NumberToken> found;
  for (const auto& match : findAll(*patterns().number, n)) {
    const icu::UnicodeString number = match.group(n, 0);
    icu::UnicodeString unit;
    // The region starts at the end of the number and the pattern is anchored there, so a space
    // before 円, as in "3 円", leaves the unit empty.
    if (const auto unitMatch = findInRegion(*patterns().unit, n, match.end(), n.length())) {
      unit = unitMatch->group(n, 0);
    }
    NumberToken token;
    token.value = numberValue(toUtf8(number));
    token.raw = toUtf8(number + unit);
    token.unit = toUtf8(unit);
    token.start = static_cast<std::size_t>(match.start());
    token.end = static_cast<std::size_t>(match.end() + unit.length());
    found.push_back(std::move(token));
  }
  return found;
}

std::set<std::size_t> restatedIndexes(const std::vector<NumberToken>& tokens,
                                      std::string_view text) {
  std::set<std::size_t> restated;
  if (tokens.size() < 2) {
    return restated;
  }
  const icu::UnicodeString n = normalizedUnicode(text);
  const auto length = static_cast<std::size_t>(n.length());
  // Each number is compared with those after it for as long as the gaps between neighbours hold
  // nothing but filler. In "3 30 3500円", 30 begins with 3, which marks index 0; 30 has no unit,
  // 3500円 has one and both begin with 3, which marks index 1.
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
      const std::size_t gapStart = tokens[j - 1].end;
      const std::size_t gapEnd = std::max(tokens[j].start, gapStart);
      // Tokens that reach past this text end the walk before the search is given a range outside
      // it.
      if (gapEnd > length ||
          !findInRegion(*patterns().fillerGap, n, static_cast<std::int32_t>(gapStart),
                        static_cast<std::int32_t>(gapEnd))) {
        // A real word between two numbers ends the walk, since later numbers are cut off by it
        // too: と keeps 3時 and 4時 apart.
        break;
      }
      const auto& earlier = tokens[i];
      const auto& later = tokens[j];
      const bool sameFirst = firstGraphemes(earlier.raw, 1) == firstGraphemes(later.raw, 1);
      if (hasPrefix(later.raw, earlier.raw) ||
          (earlier.unit.empty() && !later.unit.empty() && sameFirst)) {
        restated.insert(i);
        break;
      }
    }
  }
  return restated;
}

std::vector<NumberToken> tokens(const std::set<std::size_t>& indexes,
                                const std::vector<NumberToken>& tokens) {
  std::vector<NumberToken> picked;
  for (const std::size_t index : indexes) {
    if (index < tokens.size()) {
      picked.push_back(tokens[index]);
    }
  }
  return picked;
}

std::string removing(const std::vector<NumberToken>& tokens, std::string_view text) {
  icu::UnicodeString n = normalizedUnicode(text);
  std::vector<NumberToken> sorted = tokens;
  // Removal goes from the back, so the offsets of the tokens still to be removed stay valid.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const NumberToken& a, const NumberToken& b) { return a.start > b.start; });
  for (const auto& token : sorted) {
    const auto length = static_cast<std::size_t>(n.length());
    // The length is read again for each token because the text shrinks. A token that begins past
    // the end or ends before its start is skipped, and one that only ends too late is cut to the
    // text.
    if (token.start >= length || token.end < token.start) {
      continue;
    }
    auto end = static_cast<std::int32_t>(std::min(token.end, length));
    while (end < n.length() && isSpace(n.charAt(end))) {
      ++end;
    }
    const auto start = static_cast<std::int32_t>(token.start);
    n.remove(start, end - start);
  }
  return toUtf8(n);
}

bool spokenAsWord(std::string_view value, std::string_view text) {
  // The value is looked up as text, so it has to be in the canonical form of the keys; "21" has no
  // entry and gives false. A word counts wherever it occurs, as スリー does in スリーポイント.
  const auto found = numberWords().find(value);
  if (found == numberWords().end()) {
    return false;
  }
  return std::any_of(found->second.begin(), found->second.end(),
                     [&](std::string_view word) { return contains(text, word); });
}

} // namespace tessel::TidyGuard
