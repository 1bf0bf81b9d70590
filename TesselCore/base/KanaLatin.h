#pragma once
// Kana written in Latin letters by ICU's "Hiragana-Latin" transform (きゃ → kya, ぁ → ~a).
// Should ICU fail, the text comes back unchanged (Text.h).

#include <string>
#include <string_view>

namespace tessel {

// The text with its hiragana transcribed into Latin letters; other characters as the transform
// leaves them.
std::string hiraganaToLatin(std::string_view text);

} // namespace tessel
