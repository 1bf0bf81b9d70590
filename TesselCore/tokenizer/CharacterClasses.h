#pragma once
// IPADIC's character classes (its char.def), as MeCab uses them for words its dictionary does
// not know. From a character whose first class groups, MeCab makes one unknown word of a group:
// the character and those after it while each shares a class with the one before it, any class,
// so a group may mix classes (一〇！〇: 一 and 〇 share KANJINUMERIC, 〇 and ！ SYMBOL) and run on
// into kanji (一京: 一 is KANJI too). It looks for a group's end from each character it looks up
// there. Kanji do not group (their unknown words are one or two characters long), and white space
// is skipped before a word (which characters, the model's own table says: MecabEngineInternal.h).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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

// The classes from whose characters MeCab makes groups: all but KANJI, and SPACE, which it skips
// before a word. A character of several classes (一 KANJINUMERIC and KANJI, 〇 SYMBOL and
// KANJINUMERIC) is in one of them first, which groups.
inline constexpr std::uint16_t groupingClasses = defaultClass | symbolClass | numericClass |
                                                 alphaClass | hiraganaClass | katakanaClass |
                                                 kanjiNumericClass | greekClass | cyrillicClass;

// The classes of a scalar as IPADIC 2.7.0 gives them, a set of CharacterClass bits. MeCab reads
// the BMP only: a scalar above U+FFFF is DEFAULT. 0 when ICU cannot build the table (reported
// once through the log hook).
std::uint16_t characterClassesOf(char32_t scalar);

// Where MeCab's groups in the text are cut every `groupCharacters` characters: the offsets before
// every groupCharacters-th character of each group, counted from its first character, where the
// group goes on there, in order. A group begins at a character of a class that groups and goes
// on while each character shares a class with the one before it; the text is well-formed UTF-8.
std::vector<std::size_t> groupCuts(std::string_view text, std::size_t groupCharacters);

// True when the text holds a group of more than `groupCharacters` characters: groupCuts cuts it.
bool holdsGroupLongerThan(std::string_view text, std::size_t groupCharacters);

} // namespace tessel::JapaneseTokenizer
