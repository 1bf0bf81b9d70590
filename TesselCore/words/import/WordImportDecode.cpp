// Decoding of dictionary files through ICU converters. Every converter stops at the first
// illegal or truncated sequence (ICU's default callback would substitute U+FFFD and report
// success), and the input is flushed, so a file cut inside its last character fails.

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <climits>
#include <memory>

#include "TesselCore/words/import/WordImport.h"

namespace tessel::WordImport {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Shift-JIS exports of Windows input methods are code page 932, which adds NEC and IBM
// extensions (① at 0x8740, 髙 at 0xFBFC) to plain Shift-JIS. Its table also maps 0x8160 to
// U+FF5E (fullwidth tilde) where JIS X 0208 tables give U+301C (wave dash); Windows writes
// 0x8160 for what its users typed as ～, so the code page's own choice round-trips their words.
constexpr const char* shiftJisConverter = "windows-31j";

// UTF-16 to UTF-8, strictly: an unpaired surrogate gives nothing.
std::optional<std::string> utf8Of(const std::u16string& units) {
  if (units.size() > static_cast<std::size_t>(INT32_MAX)) {
    return std::nullopt;
  }
  const auto length = static_cast<int32_t>(units.size());
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strToUTF8(nullptr, 0, &needed, units.data(), length, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(text.data(), needed, nullptr, units.data(), length, &status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> convert(const char* name, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX) / 2) {
    return std::nullopt;
  }
  UErrorCode status = U_ZERO_ERROR;
  Converter converter{ucnv_open(name, &status)};
  if (U_FAILURE(status) || !converter) {
    return std::nullopt;
  }
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  // Each of these encodings gives at most one UTF-16 unit per input byte.
  std::u16string units(bytes.size() + 1, u'\0');
  const char* source = reinterpret_cast<const char*>(bytes.data());
  const char* sourceEnd = source + bytes.size();
  UChar* target = units.data();
  ucnv_toUnicode(converter.get(), &target, units.data() + units.size(), &source, sourceEnd, nullptr,
                 /*flush=*/true, &status);
  if (U_FAILURE(status) || source != sourceEnd) {
    return std::nullopt;
  }
  units.resize(static_cast<std::size_t>(target - units.data()));
  return utf8Of(units);
}

// The bytes as they are when they form well-formed UTF-8 (no overlong forms, surrogates or
// cut sequences).
std::optional<std::string> strictUtf8(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    return std::nullopt;
  }
  const auto* data = bytes.data();
  const auto length = static_cast<int32_t>(bytes.size());
  int32_t index = 0;
  while (index < length) {
    if (data[index] < 0x80) {
      ++index;
      continue;
    }
    UChar32 scalar = 0;
    U8_NEXT(data, index, length, scalar);
    if (scalar < 0) {
      return std::nullopt;
    }
  }
  return std::string(bytes.begin(), bytes.end());
}

bool beginsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> mark) {
  if (bytes.size() < mark.size()) {
    return false;
  }
  std::size_t index = 0;
  for (const auto byte : mark) {
    if (bytes[index++] != byte) {
      return false;
    }
  }
  return true;
}

} // namespace

std::optional<std::string> decode(std::span<const std::uint8_t> bytes) {
  // The marks decide alone: no other encoding is tried after one of them.
  if (beginsWith(bytes, {0xFE, 0xFF})) {
    return convert("UTF-16BE", bytes.subspan(2));
  }
  if (beginsWith(bytes, {0xFF, 0xFE})) {
    return convert("UTF-16LE", bytes.subspan(2));
  }
  if (beginsWith(bytes, {0xEF, 0xBB, 0xBF})) {
    return strictUtf8(bytes.subspan(3));
  }
  if (auto text = strictUtf8(bytes)) {
    return text;
  }
  return convert(shiftJisConverter, bytes);
}

} // namespace tessel::WordImport
