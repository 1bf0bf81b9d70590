// Arbitrary bytes as the underline lab and tuning files: parsing never crashes, a decoded
// tuning is always within its limits, and it encodes and decodes back equal to itself.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/voice/UnderlineLab.h"
#include "TesselCore/voice/UnderlineTuning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tessel::UnderlineLabs::parse(bytes);

  const auto tuning = tessel::UnderlineTuning::decode(bytes);
  if (tuning.clamped() != tuning) {
    std::abort();
  }
  const auto encoded = tessel::encodeJson(tuning);
  if (!encoded || tessel::UnderlineTuning::decode(*encoded) != tuning) {
    std::abort();
  }
  return 0;
}
