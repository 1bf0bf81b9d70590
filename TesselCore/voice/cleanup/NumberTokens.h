#pragma once
// Numbers in Japanese text for the tidy guard: numerals normalised (full-width folded, 1万 5000
// joined, 二十5 read as 25), numbers found with the unit right after them and their canonical
// values, numbers the speaker abandoned and said again, and katakana English number words.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/voice/cleanup/PatternCompiler.h"

namespace tessel::TidyGuard {

// The rule set that the guards' built-in patterns name when one of them does not compile.
inline constexpr std::string_view patternRuleSet = "TidyGuard";

struct NumberToken {
  std::string value;     // canonical value (numberValue)
  std::string raw;       // the number as matched in the normalised text, then its unit
  std::string unit;      // the unit word right after the number, or empty
  std::size_t start = 0; // UTF-16 offset in the normalised text where the number begins
  std::size_t end = 0;   // UTF-16 offset just after the unit (or the number)

  bool operator==(const NumberToken&) const = default;
};

// Full-width ASCII (U+FF01..U+FF5E) lowered to ASCII; every other scalar, U+3000 among them,
// stays.
std::vector<char32_t> foldedScalars(std::string_view text);

// Folded, without spaces between 万/億/兆 and a following run of digits that is not itself
// followed by a digit, ".", "," or a big unit, and with kanji tens joined (joinKanjiTens).
std::string normalizedNumerals(std::string_view text);

// Kanji tens before a digit written as two ASCII digits: 二十 5 → 25, 十3 → 13; a tens word
// after another numeral, or a digit followed by a digit, is left alone.
std::string joinKanjiTens(std::string_view text);

// A number as written (digits, decimals, numerals with 万/億/兆, or kanji numerals before a
// counter word), without its unit.
const Pattern& numberPattern();

// The canonical value of one matched number: digits as written (leading zeros kept), decimals
// as written, kanji digit runs digit by digit (二〇二六 → 2026), other numerals read as mixed
// numerals (三千五百万 → 35000000, 1.5万 → 15000). A magnitude of 9 × 10^18 or more gives the
// matched text; non-whole values are the shortest text of the double.
std::string numberValue(std::string_view matched);

// The numbers of the text in order, with offsets into normalizedNumerals(text).
std::vector<NumberToken> numberTokens(std::string_view text);

// The indexes of numbers that the speaker abandoned and said again: a number followed, across
// gaps of only spaces, の, に, commas and at most one short hesitation, by one whose raw text
// begins with its raw text, or (when it has no unit and the later one has) with the same first
// character.
std::set<std::size_t> restatedIndexes(const std::vector<NumberToken>& tokens,
                                      std::string_view text);

// The tokens at the indexes, in ascending order of index; indexes outside the array are
// ignored.
std::vector<NumberToken> tokens(const std::set<std::size_t>& indexes,
                                const std::vector<NumberToken>& tokens);

// normalizedNumerals(text) without the tokens and the spaces right after each.
std::string removing(const std::vector<NumberToken>& tokens, std::string_view text);

// Whether the value (1 to 20) is written in the text as a katakana English number word.
bool spokenAsWord(std::string_view value, std::string_view text);

} // namespace tessel::TidyGuard
