#pragma once
// Direct scalar maps between hiragana U+3041..U+3096 and katakana U+30A1..U+30F6, which lie
// exactly 0x60 apart. Nothing else changes: the long-vowel mark, the middle dot, the iteration
// marks, U+30F7..U+30FA and half-width katakana are copied as they are.

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

inline constexpr char32_t kanaFoldDistance = 0x60;

// Katakana scalar to its hiragana, any other scalar unchanged.
constexpr char32_t katakanaToHiragana(char32_t scalar) {
  return scalar >= 0x30A1 && scalar <= 0x30F6 ? scalar - kanaFoldDistance : scalar;
}

// Hiragana scalar to its katakana, any other scalar unchanged.
constexpr char32_t hiraganaToKatakana(char32_t scalar) {
  return scalar >= 0x3041 && scalar <= 0x3096 ? scalar + kanaFoldDistance : scalar;
}

std::string katakanaToHiragana(std::string_view text);
std::string hiraganaToKatakana(std::string_view text);

// The scalars of the text in order, each katakana scalar replaced by its hiragana; always as
// many scalars as the text has. Ill-formed UTF-8 yields U+FFFD for each bad sequence, as
// `scalars` does.
std::vector<char32_t> hiraganaScalars(std::string_view text);

// True when some scalar is neither hiragana (U+3041..U+3096) nor the long-vowel mark U+30FC;
// false for the empty text. Ill-formed UTF-8 counts as non-hiragana. One pass over the bytes,
// no allocation.
bool hasNonHiragana(std::string_view text);

} // namespace tessel
