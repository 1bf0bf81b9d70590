/*
 * Converts between UTF-8 and UTF-16 and maps offsets between them by walking the text one scalar
 * at a time. The length, offset and toUtf16 walks share nextScalar, which advances the index, so
 * they agree on how ill-formed bytes are grouped.
 */
#include "TesselCore/base/Utf16.h"

#include "TesselCore/base/IcuText.h"

#include <cstdint>
#include <unicode/utf16.h>

namespace tessel {
namespace {

using detail::nextScalar;
using detail::replacementCharacter;

// UTF-16 units of a decoded scalar; an ill-formed sequence stands for one U+FFFD.
std::size_t utf16Units(UChar32 c) {
  return c < 0 ? 1 : static_cast<std::size_t>(U16_LENGTH(c));
}

} // namespace

std::size_t utf16Length(std::string_view text) {
  if (isAscii(text)) {
    return text.size();
  }
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    units += utf16Units(nextScalar(text, i));
  }
  return units;
}

std::optional<std::size_t> utf16Offset(std::string_view text, std::size_t byteOffset) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < byteOffset && i < text.size()) {
    units += utf16Units(nextScalar(text, i));
  }
  // The walk moves by whole sequences, so an offset inside one is overshot: in "a😀", byte 2 leaves
  // i at 5.
  if (i != byteOffset) {
    return std::nullopt;
  }
  return units;
}

std::optional<std::size_t> byteOffsetOfUtf16(std::string_view text, std::size_t utf16Offset) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (units < utf16Offset && i < text.size()) {
    units += utf16Units(nextScalar(text, i));
  }
  // A surrogate pair adds two units at once: in "a😀", units go from 1 to 3, so offset 2 is absent.
  if (units != utf16Offset) {
    return std::nullopt;
  }
  return i;
}

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes, so this capacity suffices.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    UChar32 c = nextScalar(text, i);
    if (c < 0) {
      c = replacementCharacter;
    }
    if (U_IS_BMP(c)) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(static_cast<char16_t>(U16_LEAD(c)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const char16_t* units = text.data();
  const std::size_t length = text.size();
  for (std::size_t i = 0; i < length;) {
    UChar32 c = 0;
    U16_NEXT(units, i, length, c);
    // U16_NEXT yields an unpaired surrogate as itself, which UTF-8 cannot encode.
    detail::appendUtf8(out, U_IS_SURROGATE(c) ? replacementCharacter : c);
  }
  return out;
}

} // namespace tessel
