#pragma once
// UTF-16 lengths and offsets of UTF-8 text, for hosts that count text in UTF-16 units.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// Number of UTF-16 code units the text takes (a scalar above U+FFFF takes two).
std::size_t utf16Length(std::string_view text);

// UTF-16 offset of a byte offset; absent when the byte offset is past the end or inside a
// UTF-8 sequence.
std::optional<std::size_t> utf16Offset(std::string_view text, std::size_t byteOffset);

// Byte offset of a UTF-16 offset; absent when it is past the end or between the two halves of
// a surrogate pair.
std::optional<std::size_t> byteOffsetOfUtf16(std::string_view text, std::size_t utf16Offset);

// The text as UTF-16; ill-formed UTF-8 becomes U+FFFD.
std::u16string toUtf16(std::string_view text);

// UTF-16 as UTF-8; unpaired surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view text);

} // namespace tessel
