// Arbitrary bytes as a stored start table: decoding never crashes, every table it accepts
// encodes and decodes back equal to itself, and the total, the estimate and counting one more
// reading neither overflow nor give an estimate below the minimum.

#include <cstdlib>

#include "DecodeRoundTrip.h"
#include "TesselCore/input/NextKana.h"
#include "TesselCore/input/StartTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::StartTable>(data, size);
  const auto table = tessel::decodeJson<tessel::StartTable>(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!table) {
    return 0;
  }
  const auto total = table->total();
  if (tessel::NextKana::estimate(*table) && (!total || *total < tessel::NextKana::minimumStarts)) {
    std::abort();
  }
  for (const auto& entry : table->counts) {
    tessel::StartTable counted = *table;
    counted.count(entry.first);
    for (const auto& [text, count] : table->counts) {
      if (counted.counts.at(text) < count) {
        std::abort();
      }
    }
  }
  return 0;
}
