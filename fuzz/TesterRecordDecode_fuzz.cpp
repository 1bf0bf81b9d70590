// Arbitrary bytes as a stored tester record: decoding never crashes, every record it accepts
// encodes and decodes back equal to itself, and its texts can be derived.

#include "DecodeRoundTrip.h"
#include "TesselCore/appstate/TesterOutbox.h"
#include "TesselCore/appstate/TesterRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::TesterRecord>(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto record = tessel::decodeJson<tessel::TesterRecord>(text)) {
    (void)record->rawText();
    (void)record->tidyText();
    (void)record->insertedText();
    (void)tessel::TesterOutbox::ready(*record, record->startedAt);
  }
  return 0;
}
