#include "TesselCore/relay/LineBuffer.h"

#include <cstring>

namespace tessel::MacRelay {

std::vector<Message> LineBuffer::feed(std::string_view chunk) {
  pending.append(chunk);
  std::vector<Message> messages;
  // Lines are decoded in place; the consumed bytes are dropped in one move at the end.
  std::size_t consumed = 0;
  while (consumed < pending.size()) {
    const void* found = std::memchr(pending.data() + consumed, '\n', pending.size() - consumed);
    if (found == nullptr) {
      break;
    }
    const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - pending.data());
    if (auto message =
            Message::decode(std::string_view(pending).substr(consumed, lineEnd - consumed))) {
      messages.push_back(std::move(*message));
    }
    consumed = lineEnd + 1;
  }
  pending.erase(0, consumed);
  if (pending.size() > maxPending) {
    pending.clear();
  }
  return messages;
}

} // namespace tessel::MacRelay
