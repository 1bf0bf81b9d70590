// Arbitrary bytes as a stored typing event: decoding never crashes, and every event it accepts
// encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/input/TypingEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::TypingEvent>(data, size);
  return 0;
}
