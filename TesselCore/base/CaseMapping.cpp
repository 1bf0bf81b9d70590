#include "TesselCore/base/CaseMapping.h"

#include "TesselCore/base/IcuText.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

namespace tessel {
namespace {

enum class Case { lower, upper };

// The root locale: the same mapping on every device, never Turkish dotless i.
constexpr const char* rootLocale = "";

std::string mapped(Case target, std::string_view text) {
  if (detail::isAscii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (target == Case::lower && c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
      } else if (target == Case::upper && c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      }
    }
    return out;
  }
  if (!detail::fitsIcu(text)) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  if (target == Case::lower) {
    icu::CaseMap::utf8ToLower(rootLocale, 0, detail::toPiece(text), sink, nullptr, status);
  } else {
    icu::CaseMap::utf8ToUpper(rootLocale, 0, detail::toPiece(text), sink, nullptr, status);
  }
  if (U_FAILURE(status)) {
    return std::string(text);
  }
  return out;
}

} // namespace

std::string lowercased(std::string_view text) {
  return mapped(Case::lower, text);
}

std::string uppercased(std::string_view text) {
  return mapped(Case::upper, text);
}

} // namespace tessel
