// Arbitrary bytes as a stored settings record: decoding never crashes, and every record it
// accepts encodes, and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/settings/TesselSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::TesselSettings>(data, size);
  return 0;
}
