#pragma once
// Line framing of one connection: bytes in, complete messages out.

#include <cstddef>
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
};

} // namespace tessel::MacRelay
