// Arbitrary bytes from the network, fed in chunks whose sizes the input chooses: framing and
// decoding never crash, the unfinished tail stays bounded, and every decoded message
// survives its own encoding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TesselCore/relay/LineBuffer.h"

using tessel::MacRelay::LineBuffer;
using tessel::MacRelay::Message;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The first byte picks the chunk size, so splits at every position get explored.
  const std::size_t chunkSize = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  LineBuffer buffer;
  for (std::size_t offset = 0; offset < bytes.size(); offset += chunkSize) {
    for (const Message& message : buffer.feed(bytes.substr(offset, chunkSize))) {
      const std::string line = message.encoded();
      const auto again = Message::decode(std::string_view(line).substr(0, line.size() - 1));
      if (!again || !(*again == message)) {
        std::abort();
      }
    }
    if (buffer.pending.size() > LineBuffer::maxPending) {
      std::abort();
    }
  }
  return 0;
}
