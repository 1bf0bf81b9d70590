// Arbitrary bytes as a stored settings record: decoding never crashes, and every record it
// accepts encodes, and decodes back equal to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/settings/TesselSettings.h"

using tessel::TesselSettings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto settings = tessel::decodeJson<TesselSettings>(text);
  if (!settings) {
    return 0;
  }
  const auto encoded = tessel::encodeJson(*settings);
  if (!encoded) {
    std::abort();
  }
  const auto decoded = tessel::decodeJson<TesselSettings>(*encoded);
  if (!decoded || *decoded != *settings) {
    std::abort();
  }
  return 0;
}
