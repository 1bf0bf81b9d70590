// The typing buffer's JSON text, written and read without building a document: at 20,000 events
// a document of the buffer costs several times the buffer itself. The text is the one
// JsonValue<RawTypingBuffer> gives through serializeJson, byte for byte, and a text reads
// exactly when parseJson and JsonValue<RawTypingBuffer>::read accept it: members are found by
// name in any order, the last of two equal names counts, unknown members are skipped, and null
// counts as missing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TesselCore/base/JsonPrinter.h"
#include "TesselCore/base/JsonSaxReader.h"
#include "TesselCore/input/RawTypingBuffer.h"

namespace tessel {
namespace {

// An event's members in the document's order: by name.
bool printEvent(JsonPrinter& printer, const TypingEvent& event) {
  printer.mark('{');
  printer.name("at");
  const bool finite = printer.print(JsonValue<Moment>::write(event.at));
  printer.mark(',');
  printer.name("left");
  printer.text(event.left);
  printer.mark(',');
  printer.name("reading");
  printer.text(event.reading);
  printer.mark(',');
  printer.name("right");
  printer.text(event.right);
  printer.mark(',');
  printer.name("shown");
  printer.array(event.shown.size(), [&](std::size_t index) {
    printer.text(event.shown[index]);
    return true;
  });
  printer.mark(',');
  printer.name("source");
  printer.text(toRaw(event.source));
  printer.mark(',');
  printer.name("text");
  printer.text(event.text);
  printer.mark(',');
  printer.name("undone");
  printer.print(Json(event.undone));
  printer.mark('}');
  return finite;
}

// Reads the text event by event into the buffer. Failures are final only at the end: a later
// member of the same name may still replace a bad one.
class RawTypingBufferReader : public JsonSaxReader<RawTypingBufferReader> {
public:
  bool null() { return wrongValue(); }
  bool boolean(bool value);
  bool number_integer(number_integer_t value) { return number(static_cast<double>(value)); }
  bool number_unsigned(number_unsigned_t value) { return number(static_cast<double>(value)); }
  bool number_float(number_float_t value, const string_t&) { return number(value); }
  bool string(string_t& value);
  bool enterObject();
  bool member(string_t& name);
  bool leaveObject();
  bool enterArray();
  bool leaveArray();

  std::optional<RawTypingBuffer> result();

private:
  enum class Where { outside, top, events, event, shown, done };
  // The members of an event, then the buffer's one member.
  enum Member { reading, text, left, right, at, source, shown, undone, events, other };
  static constexpr std::size_t eventMembers = events;
  // A required member: not met yet, met with a bad value, or met with a good one (last wins).
  enum class Slot : std::uint8_t { missing, bad, good };

  // Whether the value now read is the current event's member `member`.
  bool isMember(Member member) const {
    return !skipping() && where_ == Where::event && member_ == member;
  }
  bool number(double value);
  // A value that no member wants where it stands (null counts as missing, so as bad too).
  bool wrongValue();

  Where where_ = Where::outside;
  Member member_ = other;

  Slot events_ = Slot::missing;
  std::deque<TypingEvent> list_; // the events of the latest "events"
  bool listGood_ = true;

  TypingEvent event_;
  std::array<Slot, eventMembers> slots_{};
  bool shownGood_ = true;
};

bool RawTypingBufferReader::wrongValue() {
  if (skipping()) {
    return true;
  }
  switch (where_) {
  case Where::outside:
  case Where::done:
    return false; // the text is not an object
  case Where::top:
    if (member_ == events) {
      events_ = Slot::bad;
    }
    return true;
  case Where::events:
    listGood_ = false;
    return true;
  case Where::event:
    if (member_ != other) {
      slots_[member_] = Slot::bad;
    }
    return true;
  case Where::shown:
    shownGood_ = false;
    return true;
  }
  return false;
}

bool RawTypingBufferReader::boolean(bool value) {
  if (!isMember(undone)) {
    return wrongValue();
  }
  event_.undone = value;
  slots_[undone] = Slot::good;
  return true;
}

bool RawTypingBufferReader::number(double value) {
  if (!isMember(at)) {
    return wrongValue();
  }
  event_.at = Moment{value};
  slots_[at] = Slot::good;
  return true;
}

bool RawTypingBufferReader::string(string_t& value) {
  if (!skipping() && where_ == Where::shown) {
    event_.shown.push_back(std::move(value));
    return true;
  }
  if (skipping() || where_ != Where::event) {
    return wrongValue();
  }
  switch (member_) {
  case reading:
    event_.reading = std::move(value);
    break;
  case text:
    event_.text = std::move(value);
    break;
  case left:
    event_.left = std::move(value);
    break;
  case right:
    event_.right = std::move(value);
    break;
  case source:
    if (const auto found = fromRaw<TypingEvent::Source>(value)) {
      event_.source = *found;
      break;
    }
    return wrongValue();
  default:
    return wrongValue();
  }
  slots_[member_] = Slot::good;
  return true;
}

bool RawTypingBufferReader::enterObject() {
  switch (where_) {
  case Where::outside:
    where_ = Where::top;
    return true;
  case Where::events:
    where_ = Where::event;
    member_ = other;
    event_ = TypingEvent();
    slots_.fill(Slot::missing);
    return true;
  case Where::done:
    return false;
  default:
    wrongValue();
    return skipValue();
  }
}

bool RawTypingBufferReader::enterArray() {
  if (where_ == Where::top && member_ == events) {
    list_.clear();
    listGood_ = true;
    where_ = Where::events;
    return true;
  }
  if (isMember(shown)) {
    event_.shown.clear();
    shownGood_ = true;
    where_ = Where::shown;
    return true;
  }
  if (where_ == Where::outside || where_ == Where::done) {
    return false;
  }
  wrongValue();
  return skipValue();
}

bool RawTypingBufferReader::member(string_t& name) {
  if (where_ == Where::top) {
    member_ = name == "events" ? events : other;
    return true;
  }
  static constexpr std::array<std::string_view, eventMembers> names = {
      "reading", "text", "left", "right", "at", "source", "shown", "undone"};
  member_ = other;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (name == names[index]) {
      member_ = static_cast<Member>(index);
    }
  }
  return true;
}

bool RawTypingBufferReader::leaveObject() {
  switch (where_) {
  case Where::top:
    where_ = Where::done;
    return true;
  case Where::event:
    if (std::all_of(slots_.begin(), slots_.end(), [](Slot slot) { return slot == Slot::good; })) {
      list_.push_back(std::move(event_));
    } else {
      listGood_ = false;
    }
    where_ = Where::events;
    return true;
  default:
    return false;
  }
}

bool RawTypingBufferReader::leaveArray() {
  switch (where_) {
  case Where::events:
    events_ = listGood_ ? Slot::good : Slot::bad;
    where_ = Where::top;
    return true;
  case Where::shown:
    slots_[shown] = shownGood_ ? Slot::good : Slot::bad;
    where_ = Where::event;
    return true;
  default:
    return false;
  }
}

std::optional<RawTypingBuffer> RawTypingBufferReader::result() {
  if (where_ != Where::done || events_ != Slot::good) {
    return std::nullopt;
  }
  return RawTypingBuffer{std::move(list_)};
}

} // namespace

template <> std::optional<RawTypingBuffer> decodeJson(std::string_view text) {
  return RawTypingBufferReader::read(text);
}

template <> std::optional<std::string> encodeJson(const RawTypingBuffer& buffer) {
  std::string out;
  JsonPrinter printer(out);
  printer.mark('{');
  printer.name("events");
  const bool finite = printer.array(buffer.events.size(), [&](std::size_t index) {
    return printEvent(printer, buffer.events[index]);
  });
  printer.mark('}');
  if (!finite) {
    return std::nullopt;
  }
  return out;
}

} // namespace tessel
