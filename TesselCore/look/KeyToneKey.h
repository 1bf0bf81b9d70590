#pragma once
// The key a tone is played for: a character key by number, the delete key, or one of the big
// keys (space and enter), which share a tone.

#include <compare>
#include <cstdint>
#include <variant>

#include "TesselCore/geometry/KeySlot.h"

namespace tessel {

struct KeyToneKey {
  struct Letter {
    std::int64_t number = 0; // 0 or more: a centre key's index, 3 × row + column
    auto operator<=>(const Letter&) const = default;
  };
  struct Delete {
    auto operator<=>(const Delete&) const = default;
  };
  struct Big {
    auto operator<=>(const Big&) const = default;
  };

  std::variant<Letter, Delete, Big> value;

  static KeyToneKey letter(std::int64_t number) { return {Letter{number}}; }
  // The tone key of a panel key: a left key of row r is the letter 3 × r (the first centre key
  // of its row), a centre key the letter of its index, delete itself, space and enter big.
  static KeyToneKey of(const KeySlot& slot);

  // Same case and same number.
  auto operator<=>(const KeyToneKey&) const = default;
};

} // namespace tessel
