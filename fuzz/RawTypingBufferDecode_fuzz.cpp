// Arbitrary bytes as a stored typing buffer. The buffer's own reader and writer work without a
// document, so they are checked against the document path (parseJson with JsonValue, and
// serializeJson of what JsonValue writes): both accept and refuse the same texts, read the same
// buffer, and write it as the same bytes. Every accepted buffer decodes back equal to itself.

#include <cstdlib>
#include <optional>
#include <string_view>

#include "DecodeRoundTrip.h"
#include "TesselCore/input/RawTypingBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tessel::JsonValue;
  using tessel::RawTypingBuffer;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto buffer = tessel::decodeJson<RawTypingBuffer>(text);
  const auto document = tessel::parseJson(text);
  if (buffer != (document ? JsonValue<RawTypingBuffer>::read(*document) : std::nullopt)) {
    std::abort();
  }
  if (buffer && tessel::encodeJson(*buffer) !=
                    tessel::serializeJson(JsonValue<RawTypingBuffer>::write(*buffer))) {
    std::abort();
  }
  tessel::fuzz::checkJsonRoundTrip<RawTypingBuffer>(data, size);
  return 0;
}
