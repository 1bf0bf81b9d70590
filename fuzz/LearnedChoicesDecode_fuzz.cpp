// Arbitrary bytes as stored learned choices: decoding never crashes, and every record it
// accepts encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/input/LearnedChoices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::LearnedChoices>(data, size);
  return 0;
}
