// Arbitrary bytes as a stored word book: decoding never crashes, and every book it accepts
// encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/words/book/WordBook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::WordBook>(data, size);
  return 0;
}
