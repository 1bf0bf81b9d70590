// Arbitrary bytes as a stored weight set: decoding never crashes, and every set it accepts
// encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/input/RankWeights.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::RankWeights>(data, size);
  return 0;
}
