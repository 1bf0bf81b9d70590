/*
 * Changes the case of UTF-8 text in two ways. The full mapping takes pure ASCII through a byte
 * loop and hands other text to ICU, whose result may differ in length from the input; the simple
 * mapping walks the text scalar by scalar. Both take the direction as a Case value, so the public
 * functions are one-line calls.
 */
#include "TesselCore/base/CaseMapping.h"

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/IcuText.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

namespace tessel {
namespace {

enum class Case { lower, upper };

// The root locale: the same mapping on every device, never Turkish dotless i.
constexpr const char* rootLocale = "";

std::string mapped(Case target, std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (target == Case::lower) {
        c = asciiLower(c);
      } else {
        c = asciiUpper(c);
      }
    }
    return out;
  }
  if (!detail::fitsIcu(text)) {
    return std::string(text);
  }
  std::string out;
  // Only a first guess: the byte length can change, and the string grows as needed.
  out.reserve(text.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  if (target == Case::lower) {
    icu::CaseMap::utf8ToLower(rootLocale, 0, detail::toPiece(text), sink, nullptr, status);
  } else {
    icu::CaseMap::utf8ToUpper(rootLocale, 0, detail::toPiece(text), sink, nullptr, status);
  }
  // By now out may hold part of a result, so the input is returned instead.
  if (U_FAILURE(status)) {
    return std::string(text);
  }
  return out;
}

std::string simplyMapped(Case target, std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t index = 0;
  while (index < text.size()) {
    const std::size_t start = index;
    // nextScalar moves index past what it read, which lets the loop end; a negative result marks
    // ill-formed bytes, copied from start up to the new index.
    const UChar32 scalar = detail::nextScalar(text, index);
    if (scalar < 0) {
      out.append(text.substr(start, index - start));
    } else {
      detail::appendUtf8(out, target == Case::lower ? u_tolower(scalar) : u_toupper(scalar));
    }
  }
  return out;
}

} // namespace

std::string simpleLowercased(std::string_view text) {
  return simplyMapped(Case::lower, text);
}

std::string simpleUppercased(std::string_view text) {
  return simplyMapped(Case::upper, text);
}

std::string lowercased(std::string_view text) {
  return mapped(Case::lower, text);
}

std::string uppercased(std::string_view text) {
  return mapped(Case::upper, text);
}

} // namespace tessel
