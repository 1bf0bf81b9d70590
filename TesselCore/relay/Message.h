#pragma once
// One relay message: a JSON object on one line. Phone to desktop: hello, text, key, typed;
// desktop to phone: state, ack, refuse.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessel::MacRelay {

struct Message {
  struct Hello {
    std::int64_t version = 0;
    bool operator==(const Hello&) const = default;
  };
  struct State {
    bool ready = false;
    bool operator==(const State&) const = default;
  };
  struct Text {
    std::int64_t id = 0;
    std::string text;
    std::optional<double> sec; // a duration that travels with the text; unused by the desktop
    bool operator==(const Text&) const = default;
  };
  struct Ack {
    std::int64_t id = 0;
    bool operator==(const Ack&) const = default;
  };
  struct Refuse {
    std::int64_t id = 0;
    bool operator==(const Refuse&) const = default;
  };
  struct Key {
    std::int64_t id = 0;
    std::string name; // not checked against the key names here; the receiver decides
    bool operator==(const Key&) const = default;
  };
  struct Typed {
    std::int64_t id = 0;
    std::string text;
    bool operator==(const Typed&) const = default;
  };

  std::variant<Hello, State, Text, Ack, Refuse, Key, Typed> value;

  // The compact JSON object followed by one line feed. A text whose `sec` is not finite is
  // written without "sec", so the text itself still arrives.
  std::string encoded() const;

  // The message on one line (without its line feed); absent when the line is not a JSON
  // object, its "k" is none of the seven kinds, or a member it needs is missing or any present
  // member has the wrong type.
  static std::optional<Message> decode(std::string_view line);

  bool operator==(const Message&) const = default;
};

} // namespace tessel::MacRelay
