#pragma once
// A text field as typing into it should leave it: a way to read what the field holds where the
// text goes (the stretch around the caret or the selection), and what it should come to hold
// there.

#include <functional>
#include <optional>
#include <string>

namespace quillon {

struct FieldWatch {
  // What the field holds there now; absent when it cannot be read.
  std::function<std::optional<std::string>()> read;
  std::string expected;
};

} // namespace quillon
