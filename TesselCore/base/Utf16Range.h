#pragma once
// A range of UTF-16 code units, as host text fields count positions.

#include <cstddef>

namespace tessel {

struct Utf16Range {
  std::size_t location = 0;
  std::size_t length = 0;

  bool operator==(const Utf16Range&) const = default;
};

} // namespace tessel
