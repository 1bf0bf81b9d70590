#pragma once
// The recent typing events, oldest first: at most 20,000, and those older than 14 days go when
// the host asks. A value type; the host stores its JSON form.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/Moment.h"
#include "TesselCore/input/TypingEvent.h"

namespace tessel {

struct RawTypingBuffer {
  static constexpr std::size_t maxEvents = 20000;
  static constexpr double keepDays = 14;
  static constexpr double secondsPerDay = 86400;

  std::deque<TypingEvent> events; // oldest first

  // Adds the event at the end; beyond maxEvents the oldest go.
  void append(TypingEvent event);
  // Marks the last event undone and returns it as it now stands; nothing, changing nothing, when
  // the buffer is empty or the last event is undone already.
  std::optional<TypingEvent> markLastUndone();
  // Removes every event from before `now` minus keepDays; one exactly that old stays.
  void dropExpired(Moment now);
  void removeAll() { events.clear(); }

  bool operator==(const RawTypingBuffer&) const = default;
};

// JSON: {"events": [event, ...]}, required.
template <>
inline constexpr auto jsonFields<RawTypingBuffer> =
    std::tuple{field("events", &RawTypingBuffer::events)};

// The JSON text, written straight from the record: the same bytes as serializeJson of the
// document that JsonValue writes, without building that document.
template <> std::optional<std::string> encodeJson(const RawTypingBuffer& buffer);
// Reads the JSON text straight into the record: accepts and refuses what parseJson and
// JsonValue accept and refuse, without building the document.
template <> std::optional<RawTypingBuffer> decodeJson(std::string_view text);

} // namespace tessel
