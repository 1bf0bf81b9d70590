// Arbitrary bytes as the clipboard history file: decoding never crashes, every history it
// accepts encodes and decodes back equal to itself, and pruning what it accepts keeps the limits.

#include <cstdlib>

#include "DecodeRoundTrip.h"
#include "TesselCore/appstate/ClipboardHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::ClipboardHistory>(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto history = tessel::decodeJson<tessel::ClipboardHistory>(text)) {
    history->prune(tessel::Moment{0});
    if (history->items.size() > tessel::ClipboardHistory::maxCount) {
      std::abort();
    }
  }
  return 0;
}
