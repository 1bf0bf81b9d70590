#pragma once
// Typing operations: how the phone replays a text edit as typed text and key presses.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tessel::MacRelay {

struct TypingOp {
  struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
  };
  struct Key {
    std::string name; // one of the key names
    bool operator==(const Key&) const = default;
  };

  std::variant<Text, Key> value;

  bool operator==(const TypingOp&) const = default;
};

// Operations that, played against a field holding `oldText` with the caret at `oldCaret`,
// leave `newText` with the caret at `newCaret`. Carets count characters from the start; a
// caret outside its text stands for the nearer end of it, as a field's caret never lies
// outside its text, so the list is bounded by the lengths of the texts.
std::vector<TypingOp> typingOps(std::string_view oldText, std::int64_t oldCaret,
                                std::string_view newText, std::int64_t newCaret);

} // namespace tessel::MacRelay
