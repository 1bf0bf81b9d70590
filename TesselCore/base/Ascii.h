#pragma once
// ASCII classes of single code units (UTF-8 bytes, UTF-16 units or scalars) and of whole texts,
// for formats and fast paths that speak ASCII only. Anything beyond ASCII goes through ICU.

#include <concepts>
#include <string_view>
#include <type_traits>

namespace tessel {

// A code unit of UTF-8, UTF-16 or UTF-32 text.
template <typename Unit>
concept CodeUnit =
    std::same_as<Unit, char> || std::same_as<Unit, char16_t> || std::same_as<Unit, char32_t>;

// True for U+0000..U+007F; a UTF-8 byte of a longer sequence is not ASCII.
template <CodeUnit Unit> constexpr bool isAscii(Unit unit) {
  return static_cast<std::make_unsigned_t<Unit>>(unit) < 0x80;
}

// 0-9.
template <CodeUnit Unit> constexpr bool isAsciiDigit(Unit unit) {
  return unit >= Unit('0') && unit <= Unit('9');
}

// A-Z.
template <CodeUnit Unit> constexpr bool isAsciiUpper(Unit unit) {
  return unit >= Unit('A') && unit <= Unit('Z');
}

// a-z.
template <CodeUnit Unit> constexpr bool isAsciiLower(Unit unit) {
  return unit >= Unit('a') && unit <= Unit('z');
}

// A-Z and a-z.
template <CodeUnit Unit> constexpr bool isAsciiLetter(Unit unit) {
  return isAsciiUpper(unit) || isAsciiLower(unit);
}

// A-Z, a-z and 0-9.
template <CodeUnit Unit> constexpr bool isAsciiLetterOrDigit(Unit unit) {
  return isAsciiLetter(unit) || isAsciiDigit(unit);
}

// A-Z as a-z; every other unit as it is.
template <CodeUnit Unit> constexpr Unit asciiLower(Unit unit) {
  return isAsciiUpper(unit) ? static_cast<Unit>(unit - Unit('A') + Unit('a')) : unit;
}

// a-z as A-Z; every other unit as it is.
template <CodeUnit Unit> constexpr Unit asciiUpper(Unit unit) {
  return isAsciiLower(unit) ? static_cast<Unit>(unit - Unit('a') + Unit('A')) : unit;
}

// True when every byte of the UTF-8 text is ASCII (so for "").
constexpr bool isAscii(std::string_view text) {
  // No early exit: the OR over all bytes vectorises, and most text is short.
  unsigned char seen = 0;
  for (const char c : text) {
    seen |= static_cast<unsigned char>(c);
  }
  return seen < 0x80;
}

// True when every byte of the text is 0-9 (so for "").
constexpr bool isAsciiDigits(std::string_view text) {
  for (const char c : text) {
    if (!isAsciiDigit(c)) {
      return false;
    }
  }
  return true;
}

} // namespace tessel
