#pragma once
// Candidates for Latin letters and digits typed in the alphanumeric composition: re-cased
// completions of known words, other casings and full-width forms, and for numbers the number
// with counter words, grouped, in kanji numerals, circled and as a Roman numeral. Also which
// input is composed this way, and which counter a committed number carries.
// Characters are extended grapheme clusters unless a rule names scalars.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::AlnumWords {

// Most digits for counted forms (and for any form but the full-width one).
inline constexpr std::size_t maxCountedDigits = 17;
// Most digits written in kanji numerals: four groups of four reach 兆.
inline constexpr std::size_t maxKanjiDigits = 16;

// The 17 counter words in their default order: 個 人 回 時 分 日 円 つ 本 枚 年 月 歳 番 階 件 %.
const std::vector<std::string>& defaultCounters();

// True when some scalar is not an ASCII letter or digit; false for the empty text.
bool hasNonAlnum(std::string_view text);

// True when the text is not empty and made only of ASCII letters and digits.
bool composes(std::string_view text);

// Every scalar from U+0021 to U+007E as its full-width form U+FF01 to U+FF5E; the space and
// everything else unchanged.
std::string fullWidth(std::string_view text);

// The text with "," before every third character from the end (1234 → 1,234); absent for
// fewer than 4 characters, a leading "0", or any character that is not ASCII.
std::optional<std::string> grouped(std::string_view text);

// The number in kanji numerals (20005 → 二万五, 0 → 〇); absent for an empty text, more than
// 16 characters, a leading "0" (other than "0" itself), or a character whose numeric value is
// not a whole number from 0 to 9.
std::optional<std::string> kanji(std::string_view text);

// The circled number ⓪ and ① to ㊿ for the decimal value of a text of at most 2 characters
// (an optional sign allowed); absent for two characters starting with "0" and other values.
std::optional<std::string> circled(std::string_view text);

// The Roman numeral character Ⅰ to Ⅻ under the same rules as circled; absent for other values.
std::optional<std::string> roman(std::string_view text);

// The counter words of `order` that suit a number of 1 to 17 ASCII digits: つ only for 1 to 9,
// 月 only for 1 to 12 and 日 only for 1 to 31 (none of them for 4 or more digits); empty for
// any other text or an empty order.
std::vector<std::string> counters(std::string_view number, const std::vector<std::string>& order);

// The default counter that follows the reading (or its grouped form) in a committed text:
// 3個 with reading 3 gives 個; absent when the text does not begin with the reading or the rest
// is not exactly one default counter.
std::optional<std::string> counter(std::string_view text, std::string_view reading);

// The candidate texts for an alphanumeric input, the input first, each text once: for letters,
// re-cased completions, then the capitalised, upper-case, lower-case and full-width forms; for
// digits, two counted forms, kanji, circled, Roman and grouped forms, the full-width form and
// the other counted forms; for a mix, the full-width form. Empty for an input that is not
// composed this way.
std::vector<std::string> candidates(std::string_view input,
                                    const std::vector<std::string>& completions,
                                    const std::vector<std::string>& counterOrder);

} // namespace tessel::AlnumWords
