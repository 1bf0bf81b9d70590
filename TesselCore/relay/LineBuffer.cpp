/*
 * Decodes each line the framing completes and collects the resulting messages in arrival order,
 * skipping lines that yield none.
 */
#include "TesselCore/relay/LineBuffer.h"

namespace tessel::MacRelay {

std::vector<Message> LineBuffer::feed(std::string_view chunk) {
  std::vector<Message> messages;
  feedLines(chunk, [&](std::string_view line) {
    if (auto message = Message::decode(line)) {
      messages.push_back(std::move(*message));
    }
  });
  return messages;
}

} // namespace tessel::MacRelay
