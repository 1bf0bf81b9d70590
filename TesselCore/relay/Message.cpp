/*
 * Converts messages to and from one line of JSON by way of a single flat record with room for the
 * members of every kind. Encoding visits the variant, fills in the kind and the members it
 * carries, and writes the record. Decoding reads the record first and then checks that the members
 * its kind needs are present. The two tables between them hold the wire texts of the kinds and the
 * member names, and serve both directions, so a change there changes the format.
 */
#include "TesselCore/relay/Message.h"

#include <cmath>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/Overloaded.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel::MacRelay {
namespace {

// The kinds of message, by their "k" text.
enum class Kind { hello, state, text, ack, refuse, key, typed };

// The wire record: every member any kind may carry, each optional but the kind.
struct Wire {
  Kind kind = Kind::hello;
  std::optional<std::int64_t> version;
  std::optional<bool> ready;
  std::optional<std::int64_t> id;
  std::optional<std::string> text;
  std::optional<double> sec;
};

} // namespace
} // namespace tessel::MacRelay

namespace tessel {

// A specialisation has to sit in a namespace that encloses its template, so the relay namespace
// closes above and opens again after the tables.
template <>
inline constexpr auto rawCases<MacRelay::Kind> = rawTable<MacRelay::Kind>({
    {MacRelay::Kind::hello, "hello"},
    {MacRelay::Kind::state, "state"},
    {MacRelay::Kind::text, "text"},
    {MacRelay::Kind::ack, "ack"},
    {MacRelay::Kind::refuse, "refuse"},
    {MacRelay::Kind::key, "key"},
    {MacRelay::Kind::typed, "typed"},
});

template <>
inline constexpr auto jsonFields<MacRelay::Wire> = std::tuple{
    field("k", &MacRelay::Wire::kind),      field("v", &MacRelay::Wire::version),
    field("ready", &MacRelay::Wire::ready), field("id", &MacRelay::Wire::id),
    field("text", &MacRelay::Wire::text),   field("sec", &MacRelay::Wire::sec),
};

} // namespace tessel

namespace tessel::MacRelay {
namespace {

Wire toWire(const Message& message) {
  return std::visit(
      Overloaded{
          [](const Message::Hello& hello) {
            return Wire{.kind = Kind::hello, .version = hello.version};
          },
          [](const Message::State& state) {
            return Wire{.kind = Kind::state, .ready = state.ready};
          },
          [](const Message::Text& text) {
            // A duration that cannot be written is left out so that the text still arrives.
            const bool finite = text.sec && std::isfinite(*text.sec);
            // An absent duration also makes finite false, so both cases leave the member out.
            return Wire{.kind = Kind::text,
                        .id = text.id,
                        .text = text.text,
                        .sec = finite ? text.sec : std::nullopt};
          },
          [](const Message::Ack& ack) { return Wire{.kind = Kind::ack, .id = ack.id}; },
          [](const Message::Refuse& refuse) { return Wire{.kind = Kind::refuse, .id = refuse.id}; },
          [](const Message::Key& key) {
            // The key's name travels in the "text" member; there is no separate one for it.
            return Wire{.kind = Kind::key, .id = key.id, .text = key.name};
          },
          [](const Message::Typed& typed) {
            return Wire{.kind = Kind::typed, .id = typed.id, .text = typed.text};
          },
      },
      message.value);
}

// The message of a wire record; absent when a member its kind needs is missing.
std::optional<Message> fromWire(Wire&& wire) {
  // Wraps a payload so that each conditional below yields an optional message, to which
  // std::nullopt converts.
  const auto message = [](auto payload) { return std::optional(Message{std::move(payload)}); };
  // This asks for presence, not value: an id of 0 and an empty text both count. It must hold
  // before the members are dereferenced.
  const bool hasIdAndText = wire.id && wire.text;
  switch (wire.kind) {
  case Kind::hello:
    return wire.version ? message(Message::Hello{*wire.version}) : std::nullopt;
  case Kind::state:
    // The test is on the optional, so a ready of false still gives a message.
    return wire.ready ? message(Message::State{*wire.ready}) : std::nullopt;
  case Kind::ack:
    return wire.id ? message(Message::Ack{*wire.id}) : std::nullopt;
  case Kind::refuse:
    return wire.id ? message(Message::Refuse{*wire.id}) : std::nullopt;
  case Kind::text:
    // The duration is passed on as it is, because a text is valid without one.
    return hasIdAndText ? message(Message::Text{*wire.id, std::move(*wire.text), wire.sec})
                        : std::nullopt;
  case Kind::key:
    return hasIdAndText ? message(Message::Key{*wire.id, std::move(*wire.text)}) : std::nullopt;
  case Kind::typed:
    return hasIdAndText ? message(Message::Typed{*wire.id, std::move(*wire.text)}) : std::nullopt;
  }
  return std::nullopt;
}

} // namespace

std::string Message::encoded() const {
  // Every number written is finite, so serialisation cannot fail.
  return serializeJson(writeFields(toWire(*this))).value_or("") + '\n';
}

std::optional<Message> Message::decode(std::string_view line) {
  auto wire = decodeJson<Wire>(line);
  return wire ? fromWire(std::move(*wire)) : std::nullopt;
}

} // namespace tessel::MacRelay
