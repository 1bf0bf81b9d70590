/*
 * Changes the event deque in place: new events enter at the back, the size cap drops from the
 * front, and expiry goes by each event's time.
 */
#include "TesselCore/input/RawTypingBuffer.h"

#include <algorithm>
#include <utility>

namespace tessel {

void RawTypingBuffer::append(TypingEvent event) {
  events.push_back(std::move(event));
  while (events.size() > maxEvents) {
    events.pop_front();
  }
}

std::optional<TypingEvent> RawTypingBuffer::markLastUndone() {
  if (events.empty() || events.back().undone) {
    return std::nullopt;
  }
  events.back().undone = true;
  return events.back();
}

void RawTypingBuffer::dropExpired(Moment now) {
  const Moment oldestKept = now - keepDays * secondsPerDay;
  // Tests the whole deque, so it does not rely on times being in order.
  std::erase_if(events, [&](const TypingEvent& event) { return event.at < oldestKept; });
}

} // namespace tessel
