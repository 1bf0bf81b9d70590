// Arbitrary bytes as a stored stop cycle: decoding never crashes, and every cycle it accepts
// encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/appstate/StopCycle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::StopCycle>(data, size);
  return 0;
}
