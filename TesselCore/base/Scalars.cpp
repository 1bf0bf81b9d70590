/*
 * Decodes and encodes UTF-8 scalar by scalar and sorts scalars into character classes. Decoding
 * goes through nextScalar, which moves the index past what it read and gives a negative value for
 * ill-formed bytes; each caller decides what that means: a replacement, a refusal or the end of
 * trimming. The classes rest on ICU's general categories, with tab and the newlines added by
 * value.
 */
#include "TesselCore/base/Scalars.h"

#include "TesselCore/base/IcuText.h"

#include <cstdint>
#include <unicode/uchar.h>

namespace tessel {
namespace {

using detail::nextScalar;
using detail::replacementCharacter;

constexpr char32_t maxScalar = 0x10FFFF;

// The scalar's general category as a U_GC_*_MASK bit, or 0 above U+10FFFF: such values need
// not even fit in a UChar32.
std::uint32_t categoryMask(char32_t scalar) {
  return scalar > maxScalar ? 0 : U_GET_GC_MASK(static_cast<UChar32>(scalar));
}

UChar32 validScalarOrReplacement(char32_t scalar) {
  const auto c = static_cast<UChar32>(scalar);
  // The range test reads the unsigned value, because 0xFFFFFFFF would be negative after the cast
  // and pass as small.
  return scalar > maxScalar || U_IS_SURROGATE(c) ? replacementCharacter : c;
}

} // namespace

std::vector<char32_t> scalars(std::string_view text) {
  std::vector<char32_t> out;
  // A scalar takes at least one byte, so the byte count is enough room for the whole list.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const UChar32 c = nextScalar(text, i);
    out.push_back(static_cast<char32_t>(c < 0 ? replacementCharacter : c));
  }
  return out;
}

bool isWellFormedUtf8(std::string_view text) {
  if (isAscii(text)) {
    return true;
  }
  for (std::size_t i = 0; i < text.size();) {
    if (nextScalar(text, i) < 0) {
      return false;
    }
  }
  return true;
}

std::string fromScalars(const std::vector<char32_t>& scalars) {
  std::string out;
  out.reserve(scalars.size());
  for (const char32_t scalar : scalars) {
    detail::appendUtf8(out, validScalarOrReplacement(scalar));
  }
  return out;
}

std::string fromScalar(char32_t scalar) {
  std::string out;
  detail::appendUtf8(out, validScalarOrReplacement(scalar));
  return out;
}

bool isLetter(char32_t scalar) {
  return (categoryMask(scalar) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

bool isDecimalDigit(char32_t scalar) {
  return (categoryMask(scalar) & U_GC_ND_MASK) != 0;
}

bool isNumber(char32_t scalar) {
  return (categoryMask(scalar) & U_GC_N_MASK) != 0;
}

bool isWhitespace(char32_t scalar) {
  // Tab is a control character (Cc), so the Zs mask alone would miss it.
  return scalar == U'\t' || (categoryMask(scalar) & U_GC_ZS_MASK) != 0;
}

bool isNewline(char32_t scalar) {
  return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 ||
         scalar == 0x2029;
}

bool isWhitespaceOrNewline(char32_t scalar) {
  return isWhitespace(scalar) || isNewline(scalar);
}

bool isPunctuation(char32_t scalar) {
  return (categoryMask(scalar) & U_GC_P_MASK) != 0;
}

bool isSymbol(char32_t scalar) {
  return (categoryMask(scalar) & U_GC_S_MASK) != 0;
}

std::string_view trimmedWhitespaceAndNewlines(std::string_view text) {
  const auto trimmable = [](UChar32 c) {
    // Ill-formed bytes come as negative values and must stop the trimming before the cast makes
    // them large scalars.
    return c >= 0 && isWhitespaceOrNewline(static_cast<char32_t>(c));
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t next = start;
    if (!trimmable(nextScalar(text, next))) {
      break;
    }
    start = next;
  }
  std::size_t end = text.size();
  while (end > start) {
    // Back up over trail bytes to where the last scalar would start, then decode forwards:
    // the scalar counts only when the decoding ends exactly at `end` (else it is ill-formed).
    std::size_t lead = end - 1;
    while (lead > start && end - lead < U8_MAX_LENGTH && U8_IS_TRAIL(text[lead])) {
      --lead;
    }
    std::size_t next = lead;
    // For "x", U+3000 and a stray 0x80, `end` is 5 and `lead` backs up to 1; decoding from there
    // ends at 4, so nothing is trimmed.
    if (!trimmable(nextScalar(text, next)) || next != end) {
      break;
    }
    end = lead;
  }
  // The result is a view into the caller's bytes; a text of white space alone leaves `start` at
  // its end and gives an empty view.
  return text.substr(start, end - start);
}

} // namespace tessel
