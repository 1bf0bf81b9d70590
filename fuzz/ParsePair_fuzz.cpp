// Arbitrary text as a scanned pairing URL: parsing never crashes, and whatever it accepts
// builds a pairing URL that parses back to the same pair.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/relay/Pairing.h"

using namespace tessel::MacRelay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto pair = parsePair(text);
  if (!pair) {
    return 0;
  }
  if (pair->peer.empty() || pair->key.size() != relayKeyLength) {
    std::abort();
  }
  const auto url = pairURL(pair->peer, pair->key);
  if (!url || parsePair(*url) != pair) {
    std::abort();
  }
  return 0;
}
