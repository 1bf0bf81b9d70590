/*
 * Sorts characters into MeCab's classes and finds where long groups of them are cut. A table of
 * code point ranges is laid, in order, into an ICU trie on first use, and characterClassesOf looks
 * each scalar up there. A single walk over the text tracks the current group and hands each cut
 * offset to a callback: groupCuts collects them all, while holdsGroupLongerThan stops at the
 * first, so both follow the same rule. Without the trie every character has no class, and neither
 * finds a group.
 */
#include "TesselCore/tokenizer/CharacterClasses.h"

#include "TesselCore/base/IcuText.h"

#include <unicode/localpointer.h>
#include <unicode/ucptrie.h>
#include <unicode/umutablecptrie.h>

namespace tessel::JapaneseTokenizer {
namespace {

// Both ends are inclusive, as umutablecptrie_setRange takes them, so a single character is a row
// with first equal to last.
struct ClassRange {
  char32_t first;
  char32_t last;
  std::uint16_t classes;
};

// char.def's mapping, line by line in its order: as MeCab compiles it, a later line overrides an
// earlier one (々 U+3005 is KANJI, then SYMBOL with the CJK symbols; Ð U+00D0 SPACE, then ALPHA).
constexpr ClassRange charDef[] = {
    {0x0020, 0x0020, spaceClass},
    {0x00D0, 0x00D0, spaceClass},
    {0x0009, 0x0009, spaceClass},
    {0x000B, 0x000B, spaceClass},
    {0x000A, 0x000A, spaceClass},
    // ASCII
    {0x0021, 0x002F, symbolClass},
    {0x0030, 0x0039, numericClass},
    {0x003A, 0x0040, symbolClass},
    {0x0041, 0x005A, alphaClass},
    {0x005B, 0x0060, symbolClass},
    {0x0061, 0x007A, alphaClass},
    {0x007B, 0x007E, symbolClass},
    // Latin
    {0x00A1, 0x00BF, symbolClass},
    {0x00C0, 0x00FF, alphaClass},
    {0x0100, 0x017F, alphaClass},
    {0x0180, 0x0236, alphaClass},
    {0x1E00, 0x1EF9, alphaClass},
    // Cyrillic and Greek
    {0x0400, 0x04F9, cyrillicClass},
    {0x0500, 0x050F, cyrillicClass},
    {0x0374, 0x03FB, greekClass},
    // Kana, full width and half width
    {0x3041, 0x309F, hiraganaClass},
    {0x30A1, 0x30FF, katakanaClass},
    {0x31F0, 0x31FF, katakanaClass},
    {0x30FC, 0x30FC, katakanaClass},
    {0xFF66, 0xFF9D, katakanaClass},
    {0xFF9E, 0xFF9F, katakanaClass},
    // Kanji
    {0x2E80, 0x2EF3, kanjiClass},
    {0x2F00, 0x2FD5, kanjiClass},
    {0x3005, 0x3005, kanjiClass},
    {0x3007, 0x3007, kanjiClass},
    {0x3400, 0x4DB5, kanjiClass},
    {0x4E00, 0x9FA5, kanjiClass},
    {0xF900, 0xFA2D, kanjiClass},
    {0xFA30, 0xFA6A, kanjiClass},
    // Kanji numerals: 一 二 三 四 五 六 七 八 九 十 百 千 万 億 兆
    {0x4E00, 0x4E00, kanjiNumericClass | kanjiClass},
    {0x4E8C, 0x4E8C, kanjiNumericClass | kanjiClass},
    {0x4E09, 0x4E09, kanjiNumericClass | kanjiClass},
    {0x56DB, 0x56DB, kanjiNumericClass | kanjiClass},
    {0x4E94, 0x4E94, kanjiNumericClass | kanjiClass},
    {0x516D, 0x516D, kanjiNumericClass | kanjiClass},
    {0x4E03, 0x4E03, kanjiNumericClass | kanjiClass},
    {0x516B, 0x516B, kanjiNumericClass | kanjiClass},
    {0x4E5D, 0x4E5D, kanjiNumericClass | kanjiClass},
    {0x5341, 0x5341, kanjiNumericClass | kanjiClass},
    {0x767E, 0x767E, kanjiNumericClass | kanjiClass},
    {0x5343, 0x5343, kanjiNumericClass | kanjiClass},
    {0x4E07, 0x4E07, kanjiNumericClass | kanjiClass},
    {0x5104, 0x5104, kanjiNumericClass | kanjiClass},
    {0x5146, 0x5146, kanjiNumericClass | kanjiClass},
    // Full-width forms
    {0xFF10, 0xFF19, numericClass},
    {0xFF21, 0xFF3A, alphaClass},
    {0xFF41, 0xFF5A, alphaClass},
    {0xFF01, 0xFF0F, symbolClass},
    {0xFF1A, 0xFF1F, symbolClass},
    {0xFF3B, 0xFF40, symbolClass},
    {0xFF5B, 0xFF65, symbolClass},
    {0xFFE0, 0xFFEF, symbolClass},
    // Other symbols, by block
    {0x2000, 0x206F, symbolClass},
    {0x2070, 0x209F, numericClass},
    {0x20A0, 0x20CF, symbolClass},
    {0x20D0, 0x20FF, symbolClass},
    {0x2100, 0x214F, symbolClass},
    {0x2150, 0x218F, numericClass},
    {0x2100, 0x214B, symbolClass},
    {0x2190, 0x21FF, symbolClass},
    {0x2200, 0x22FF, symbolClass},
    {0x2300, 0x23FF, symbolClass},
    {0x2460, 0x24FF, symbolClass},
    {0x2501, 0x257F, symbolClass},
    {0x2580, 0x259F, symbolClass},
    {0x25A0, 0x25FF, symbolClass},
    {0x2600, 0x26FE, symbolClass},
    {0x2700, 0x27BF, symbolClass},
    {0x27F0, 0x27FF, symbolClass},
    {0x27C0, 0x27EF, symbolClass},
    {0x2800, 0x28FF, symbolClass},
    {0x2900, 0x297F, symbolClass},
    {0x2B00, 0x2BFF, symbolClass},
    {0x2A00, 0x2AFF, symbolClass},
    {0x3300, 0x33FF, symbolClass},
    {0x3200, 0x32FE, symbolClass},
    {0x3000, 0x303F, symbolClass},
    {0xFE30, 0xFE4F, symbolClass},
    {0xFE50, 0xFE6B, symbolClass},
    // 〇, added last
    {0x3007, 0x3007, symbolClass | kanjiNumericClass},
};

// The table as an ICU code point trie; null when ICU cannot build it.
const UCPTrie* classTrie() {
  // A local static is initialised once, even with several threads calling. A failed build is kept
  // too, so it is reported once and later calls get null without a retry.
  static const icu::LocalUCPTriePointer trie = [] {
    UErrorCode status = U_ZERO_ERROR;
    // Code points that no range covers keep defaultClass, among them all above U+FFFF; the 0 is
    // what a lookup beyond U+10FFFF gives.
    icu::LocalUMutableCPTriePointer building(umutablecptrie_open(defaultClass, 0, &status));
    for (const ClassRange& range : charDef) {
      // A range replaces what earlier ones set and adds no bits to it: U+4E00 first gets
      // kanjiClass (4) from its block, so its own later row must name that bit again to end at 256
      // + 4 = 260.
      umutablecptrie_setRange(building.getAlias(), static_cast<UChar32>(range.first),
                              static_cast<UChar32>(range.last), range.classes, &status);
    }
    // The type and value width must match UCPTRIE_FAST_GET and UCPTRIE_16 in characterClassesOf;
    // 16 bits have room for the highest class, 1 << 10.
    icu::LocalUCPTriePointer built(umutablecptrie_buildImmutable(
        building.getAlias(), UCPTRIE_TYPE_FAST, UCPTRIE_VALUE_BITS_16, &status));
    // One check covers all the calls above, since ICU functions do nothing once status holds a
    // failure.
    if (U_FAILURE(status)) {
      detail::reportIcuFailure("the table of MeCab's character classes", status);
      built.adoptInstead(nullptr);
    }
    return built;
  }();
  return trie.getAlias();
}

} // namespace

std::uint16_t characterClassesOf(char32_t scalar) {
  const UCPTrie* const trie = classTrie();
  if (trie == nullptr) {
    return 0;
  }
  return static_cast<std::uint16_t>(
      UCPTRIE_FAST_GET(trie, UCPTRIE_16, static_cast<UChar32>(scalar)));
}

namespace {

// Calls `cut` with each offset where groupCuts cuts, in order, until it returns false.
template <typename Cut>
void forEachGroupCut(std::string_view text, std::size_t groupCharacters, Cut&& cut) {
  std::uint16_t previousClasses = 0;
  std::size_t groupLength = 0; // 0 outside a group
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    // nextScalar moves i past the character, so start keeps the byte offset before it for the cut.
    const std::uint16_t classes =
        characterClassesOf(static_cast<char32_t>(detail::nextScalar(text, i)));
    // The cut is tested before this character is counted, so a group of exactly groupCharacters
    // has none. With a limit of 2, あいうえお is cut at bytes 6 and 12, before う and お, and あい nowhere.
    // The limit must be at least 1, as the remainder divides by it.
    if ((previousClasses & classes) == 0) {
      groupLength = 0;
    } else if (groupLength > 0 && groupLength % groupCharacters == 0 && !cut(start)) {
      return;
    }
    // Only a grouping class opens a group, but inside one any character that shares a class
    // counts. In 京一京 the first 京 opens nothing, 一 starts the group and the last 京 is its second
    // character.
    if (groupLength > 0 || (classes & groupingClasses) != 0) {
      ++groupLength;
    }
    // Only the neighbour's classes are kept, not the group's: in 一〇！ the 一 and ！ share none, yet 〇
    // links them.
    previousClasses = classes;
  }
}

} // namespace

std::vector<std::size_t> groupCuts(std::string_view text, std::size_t groupCharacters) {
  std::vector<std::size_t> cuts;
  // Returning true keeps the walk going to the end of the text, so the offsets come out ascending.
  forEachGroupCut(text, groupCharacters, [&](std::size_t offset) {
    cuts.push_back(offset);
    return true;
  });
  return cuts;
}

bool holdsGroupLongerThan(std::string_view text, std::size_t groupCharacters) {
  bool holds = false;
  // A cut needs a character after a full groupCharacters, so the first one already proves a longer
  // group, and false ends the walk there.
  forEachGroupCut(text, groupCharacters, [&](std::size_t) {
    holds = true;
    return false;
  });
  return holds;
}

} // namespace tessel::JapaneseTokenizer
