// Arbitrary bytes as the contents of a voice request or reply file, as Box::read decodes them:
// decoding never crashes, and every record it accepts encodes and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/voice/VoiceLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::VoiceLink::Request>(data, size);
  tessel::fuzz::checkJsonRoundTrip<tessel::VoiceLink::Reply>(data, size);
  return 0;
}
