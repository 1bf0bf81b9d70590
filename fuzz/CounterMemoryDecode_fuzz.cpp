// Arbitrary bytes as a stored counter memory: decoding never crashes, and every record it
// accepts encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/composition/CounterMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::CounterMemory>(data, size);
  return 0;
}
