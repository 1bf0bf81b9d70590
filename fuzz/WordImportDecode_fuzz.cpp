// Arbitrary bytes as a dictionary file: decoding never crashes, and whatever it gives is
// well-formed UTF-8.

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "TesselCore/words/import/WordImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = tessel::WordImport::decode(std::span(data, size));
  if (!text) {
    return 0;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text->data());
  const auto length = static_cast<std::int32_t>(text->size());
  std::int32_t index = 0;
  while (index < length) {
    UChar32 scalar = 0;
    U8_NEXT(bytes, index, length, scalar);
    if (scalar < 0) {
      std::abort();
    }
  }
  return 0;
}
