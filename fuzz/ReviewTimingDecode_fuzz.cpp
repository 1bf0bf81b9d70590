// Arbitrary bytes as a stored review timing: decoding never crashes, and every record it
// accepts encodes (in member order) and decodes back equal to itself.

#include "DecodeRoundTrip.h"
#include "TesselCore/appstate/ReviewTiming.h"

using tessel::ReviewTiming;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkDecodeRoundTrip<ReviewTiming>(
      data, size, [](std::string_view text) { return ReviewTiming::decoded(text); },
      [](const ReviewTiming& timing) { return timing.encoded(); });
  return 0;
}
