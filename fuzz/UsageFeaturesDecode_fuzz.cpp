// Arbitrary bytes as stored usage features: decoding never crashes, and every record it accepts
// encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/input/UsageFeatures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::UsageFeatures>(data, size);
  return 0;
}
