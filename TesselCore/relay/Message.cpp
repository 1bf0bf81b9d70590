#include "TesselCore/relay/Message.h"

#include <cmath>

#include "TesselCore/base/Json.h"

namespace tessel::MacRelay {
namespace {

// Members of the wire object.
constexpr std::string_view kindMember = "k";
constexpr std::string_view versionMember = "v";
constexpr std::string_view readyMember = "ready";
constexpr std::string_view idMember = "id";
constexpr std::string_view textMember = "text";
constexpr std::string_view secMember = "sec";

// The wire record: every member any kind may carry, each optional.
struct Wire {
  std::string kind;
  std::optional<std::int64_t> version;
  std::optional<bool> ready;
  std::optional<std::int64_t> id;
  std::optional<std::string> text;
  std::optional<double> sec;

  static std::optional<Wire> read(const Json& json) {
    JsonReader reader(json);
    Wire wire{
        .kind = reader.required<std::string>(kindMember),
        .version = reader.optional<std::int64_t>(versionMember),
        .ready = reader.optional<bool>(readyMember),
        .id = reader.optional<std::int64_t>(idMember),
        .text = reader.optional<std::string>(textMember),
        .sec = reader.optional<double>(secMember),
    };
    return reader.ok() ? std::optional(std::move(wire)) : std::nullopt;
  }
};

struct Encoder {
  Json& json;

  void operator()(const Message::Hello& hello) const {
    json[kindMember] = "hello";
    json[versionMember] = hello.version;
  }
  void operator()(const Message::State& state) const {
    json[kindMember] = "state";
    json[readyMember] = state.ready;
  }
  void operator()(const Message::Text& text) const {
    json[kindMember] = "text";
    json[idMember] = text.id;
    json[textMember] = text.text;
    if (text.sec && std::isfinite(*text.sec)) {
      json[secMember] = *text.sec;
    }
  }
  void operator()(const Message::Ack& ack) const {
    json[kindMember] = "ack";
    json[idMember] = ack.id;
  }
  void operator()(const Message::Refuse& refuse) const {
    json[kindMember] = "refuse";
    json[idMember] = refuse.id;
  }
  void operator()(const Message::Key& key) const {
    json[kindMember] = "key";
    json[idMember] = key.id;
    json[textMember] = key.name;
  }
  void operator()(const Message::Typed& typed) const {
    json[kindMember] = "typed";
    json[idMember] = typed.id;
    json[textMember] = typed.text;
  }
};

std::optional<Message> fromWire(Wire&& wire) {
  const auto& kind = wire.kind;
  if (kind == "hello") {
    return wire.version ? std::optional(Message{Message::Hello{*wire.version}}) : std::nullopt;
  }
  if (kind == "state") {
    return wire.ready ? std::optional(Message{Message::State{*wire.ready}}) : std::nullopt;
  }
  if (kind == "ack" || kind == "refuse") {
    if (!wire.id) {
      return std::nullopt;
    }
    return kind == "ack" ? Message{Message::Ack{*wire.id}} : Message{Message::Refuse{*wire.id}};
  }
  if (!wire.id || !wire.text) {
    return std::nullopt;
  }
  if (kind == "text") {
    return Message{Message::Text{*wire.id, std::move(*wire.text), wire.sec}};
  }
  if (kind == "key") {
    return Message{Message::Key{*wire.id, std::move(*wire.text)}};
  }
  if (kind == "typed") {
    return Message{Message::Typed{*wire.id, std::move(*wire.text)}};
  }
  return std::nullopt;
}

} // namespace

std::string Message::encoded() const {
  Json json = Json::object();
  std::visit(Encoder{json}, value);
  // Every number written is finite, so serialisation cannot fail.
  return serializeJson(json).value_or("") + '\n';
}

std::optional<Message> Message::decode(std::string_view line) {
  const auto json = parseJson(line);
  if (!json) {
    return std::nullopt;
  }
  auto wire = Wire::read(*json);
  return wire ? fromWire(std::move(*wire)) : std::nullopt;
}

} // namespace tessel::MacRelay
