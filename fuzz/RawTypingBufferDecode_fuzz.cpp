// Arbitrary bytes as a stored typing buffer: decoding never crashes, and every buffer it accepts
// encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/input/RawTypingBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::RawTypingBuffer>(data, size);
  return 0;
}
