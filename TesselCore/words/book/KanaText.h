#pragma once
// Kana block tests over Unicode scalars, shared by the word picker and the dictionary import.

#include <string_view>

namespace tessel {

// True when some scalar lies outside the hiragana block U+3041..U+309F; false for the empty
// text. Ill-formed UTF-8 counts as outside.
bool hasNonHiraganaBlock(std::string_view text);

// True when some scalar is neither katakana U+30A1..U+30FA nor the long mark U+30FC; false for
// the empty text. The middle dot, half-width katakana and hiragana are not katakana here.
bool hasNonKatakana(std::string_view text);

} // namespace tessel
