// Arbitrary bytes as a stored settings record: decoding never crashes, and every record it
// accepts encodes, and decodes back equal to itself; so does that record after migration, which
// moves the themes of older records onto palette looks.

#include <cstdlib>

#include "DecodeRoundTrip.h"
#include "TesselCore/settings/TesselSettings.h"

using tessel::TesselSettings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<TesselSettings>(data, size);
  tessel::fuzz::checkDecodeRoundTrip<TesselSettings>(
      data, size,
      [](std::string_view text) {
        auto settings = tessel::decodeJson<TesselSettings>(text);
        if (settings) {
          settings->migrate();
        }
        return settings;
      },
      [](const TesselSettings& settings) { return tessel::encodeJson(settings); });
  return 0;
}
