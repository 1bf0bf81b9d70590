#pragma once
// Unicode scalars of UTF-8 text and the character classes that rules test them against.
// The classes are those of the platform's standard character sets:
//   letters = general categories L* and M*; decimal digits = Nd; numbers = N*;
//   white space = Zs and U+0009; newlines = U+000A to U+000D, U+0085, U+2028, U+2029;
//   punctuation = P*; symbols = S*.

#include <string>
#include <string_view>
#include <vector>

#include <unicode/utf8.h>

namespace tessel {

// True for a byte that continues a UTF-8 sequence (10xxxxxx): no scalar starts there.
constexpr bool isUtf8Continuation(char byte) {
  return U8_IS_TRAIL(byte);
}

// The scalars of the text in order; ill-formed UTF-8 yields U+FFFD for each bad sequence.
std::vector<char32_t> scalars(std::string_view text);

// UTF-8 of a list of scalars; surrogates and values above U+10FFFF become U+FFFD.
std::string fromScalars(const std::vector<char32_t>& scalars);

// UTF-8 of one scalar.
std::string fromScalar(char32_t scalar);

// True when the bytes are well-formed UTF-8 (no surrogates, nothing above U+10FFFF).
bool isWellFormedUtf8(std::string_view text);

bool isLetter(char32_t scalar);
bool isDecimalDigit(char32_t scalar);
bool isNumber(char32_t scalar);
bool isWhitespace(char32_t scalar);
bool isNewline(char32_t scalar);
bool isWhitespaceOrNewline(char32_t scalar);
bool isPunctuation(char32_t scalar);
bool isSymbol(char32_t scalar);

// The text without leading and trailing white space and newlines.
std::string_view trimmedWhitespaceAndNewlines(std::string_view text);

} // namespace tessel
