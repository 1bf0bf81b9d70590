// Arbitrary bytes as a stored phrase memory: decoding never crashes, and every memory it
// accepts encodes and decodes back equal to itself (canonically equal keys included).

#include "DecodeRoundTrip.h"
#include "TesselCore/words/PhraseMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::PhraseMemory>(data, size);
  return 0;
}
