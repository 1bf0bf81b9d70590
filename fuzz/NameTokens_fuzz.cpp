// Arbitrary bytes, well-formed UTF-8 or not, through the Japanese tokenizer and the name hints.
// Tokens come in text order without overlap; their byte ranges lie in the text, their UTF-16
// ranges in its UTF-16 form, and both give back the token's surface; readings are well-formed;
// hints come from the index and stay within the limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/tokenizer/JapaneseTokenizer.h"
#include "TesselCore/tokenizer/NameHints.h"

namespace {

using namespace tessel;

constexpr int hintLimit = 3;

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

bool isUtf8(std::string_view text) {
  return fromScalars(scalars(text)) == text;
}

const NameIndex& names() {
  static const NameIndex index("すらっく\tSlack\nぺなーど\tPennard\nやまなし\t山梨\n");
  return index;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto tokens = JapaneseTokenizer::tokenize(text);
  check(tokens.has_value());
  const std::u16string units = toUtf16(text);
  std::size_t byteEnd = 0;
  std::size_t utf16End = 0;
  for (const JapaneseTokenizer::Token& token : *tokens) {
    check(!token.surface.empty() && isUtf8(token.surface) && isUtf8(token.reading));
    check(token.bytes.location >= byteEnd && token.utf16.location >= utf16End);
    byteEnd = token.bytes.location + token.bytes.length;
    utf16End = token.utf16.location + token.utf16.length;
    check(byteEnd <= text.size() && utf16End <= units.size());
    check(fromUtf16(units.substr(token.utf16.location, token.utf16.length)) == token.surface);
    check(toUtf16(text.substr(token.bytes.location, token.bytes.length)) ==
          units.substr(token.utf16.location, token.utf16.length));
  }

  const auto hints = NameHints::pick(text, names(), hintLimit);
  check(hints.size() <= static_cast<std::size_t>(hintLimit));
  for (const NameHints::Hint& hint : hints) {
    check(!names().words(hint.reading, NameHints::lookupMax).empty());
  }
  return 0;
}
