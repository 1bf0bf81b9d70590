#pragma once
// IPADIC's character classes (its char.def), as MeCab uses them for words its dictionary does
// not know: from a character of a class that groups, MeCab makes one unknown word of the run of
// characters that share a class with it, and looks for the run's end from each of its
// characters. Kanji do not group (their unknown words are one or two characters long), and
// white space is skipped before a word.

#include <cstdint>

namespace tessel::JapaneseTokenizer {

// One bit per class of char.def, in its order; a character may be in several (一 is KANJI and
// KANJINUMERIC, 〇 SYMBOL and KANJINUMERIC).
enum CharacterClass : std::uint16_t {
  defaultClass = 1U << 0, // every character that char.def does not name
  spaceClass = 1U << 1,
  kanjiClass = 1U << 2,
  symbolClass = 1U << 3,
  numericClass = 1U << 4,
  alphaClass = 1U << 5, // Latin letters, ASCII and full-width
  hiraganaClass = 1U << 6,
  katakanaClass = 1U << 7,
  kanjiNumericClass = 1U << 8,
  greekClass = 1U << 9,
  cyrillicClass = 1U << 10,
};

// The classes whose runs MeCab groups into one unknown word: all but KANJI and SPACE.
inline constexpr std::uint16_t groupingClasses = defaultClass | symbolClass | numericClass |
                                                 alphaClass | hiraganaClass | katakanaClass |
                                                 kanjiNumericClass | greekClass | cyrillicClass;

// The classes of a scalar as IPADIC 2.7.0 gives them, a set of CharacterClass bits. MeCab reads
// the BMP only: a scalar above U+FFFF is DEFAULT. 0 when ICU cannot build the table (reported
// once through the log hook).
std::uint16_t characterClassesOf(char32_t scalar);

} // namespace tessel::JapaneseTokenizer
