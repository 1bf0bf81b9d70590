#include "TesselCore/base/SentenceEnds.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <unicode/utf8.h>

namespace tessel {

namespace {

constexpr std::array<char32_t, 5> sentenceMarks{U'\u3002', U'\uFF01', U'\uFF1F', U'!', U'?'};

// The scalar of a character that is one scalar alone, else nothing a sentence mark could be.
char32_t loneScalar(std::string_view character) {
  // A sentence end is at most three bytes of UTF-8: spare the decoding of anything longer.
  constexpr std::size_t longestEnd = 3;
  if (character.empty() || character.size() > longestEnd) {
    return U'\0';
  }
  const auto length = static_cast<std::int32_t>(character.size());
  std::int32_t at = 0;
  UChar32 scalar = 0;
  U8_NEXT(character.data(), at, length, scalar);
  return at == length && scalar >= 0 ? static_cast<char32_t>(scalar) : U'\0';
}

} // namespace

bool isSentenceMark(char32_t scalar) {
  return std::find(sentenceMarks.begin(), sentenceMarks.end(), scalar) != sentenceMarks.end();
}

bool isSentenceEnd(char32_t scalar) {
  return scalar == U'\n' || isSentenceMark(scalar);
}

bool isSentenceMark(std::string_view character) {
  return isSentenceMark(loneScalar(character));
}

bool isSentenceEnd(std::string_view character) {
  return isSentenceEnd(loneScalar(character));
}

} // namespace tessel
