#pragma once
// A text field as typing into it should leave it: a way to read the field's value, and the value
// it should come to hold.

#include <functional>
#include <optional>
#include <string>

namespace quillon {

struct FieldWatch {
  // The field's value now; absent when it cannot be read.
  std::function<std::optional<std::string>()> read;
  std::string expected;
};

} // namespace quillon
