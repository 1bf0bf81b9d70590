// Arbitrary bytes as a stored stale mark: decoding never crashes, every mark it accepts encodes
// and decodes back equal to itself, and finding its place in a context never crashes.

#include "DecodeRoundTrip.h"
#include "TesselCore/voice/StaleMark.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessel::fuzz::checkJsonRoundTrip<tessel::StaleMark>(data, size);
  // The same bytes as the host's context around the cursor, cut in the middle.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tessel::StaleMark mark("😀", text.substr(0, size / 3), text.substr(size / 3, size / 3));
  mark.restoreOffset(text.substr(0, size / 2), text.substr(size / 2), true);
  return 0;
}
