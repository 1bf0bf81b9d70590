#pragma once
// Line framing of one connection: bytes in, complete messages out.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/relay/Message.h"

namespace tessel::MacRelay {

struct LineBuffer {
  // Longest unfinished line kept; a longer one is discarded whole.
  static constexpr std::size_t maxPending = 65536;

  std::string pending; // received bytes not yet consumed

  // Appends the chunk and returns the messages it completed, in order. Lines that do not
  // decode are dropped silently.
  std::vector<Message> feed(std::string_view chunk);

  // The framing alone: appends the chunk and hands each completed line (without its line
  // feed) to `onLine`, in order; the view is valid only during the call.
  template <class OnLine> void feedLines(std::string_view chunk, OnLine&& onLine);
};

template <class OnLine> void LineBuffer::feedLines(std::string_view chunk, OnLine&& onLine) {
  pending.append(chunk);
  // Lines are handed out in place; the consumed bytes are dropped in one move at the end.
  std::size_t consumed = 0;
  while (consumed < pending.size()) {
    // A search of the buffer's remaining bytes, not of a C string: nothing needs a terminator.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    const void* found = std::memchr(pending.data() + consumed, '\n', pending.size() - consumed);
    if (found == nullptr) {
      break;
    }
    const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - pending.data());
    onLine(std::string_view(pending).substr(consumed, lineEnd - consumed));
    consumed = lineEnd + 1;
  }
  pending.erase(0, consumed);
  if (pending.size() > maxPending) {
    pending.clear();
  }
}

} // namespace tessel::MacRelay
