#pragma once
// One key position of the flick layout: a key of the left column, one of the twelve centre keys,
// or delete, space and the double-height enter key of the right column.

#include <compare>
#include <cstddef>
#include <variant>
#include <vector>

namespace tessel {

struct KeySlot {
  struct Left {
    int row = 0; // 0 (top) to 3
    auto operator<=>(const Left&) const = default;
  };
  struct Center {
    int index = 0; // 0 to 11, row by row from the top: 3 × row + column
    auto operator<=>(const Center&) const = default;
  };
  struct Delete {
    auto operator<=>(const Delete&) const = default;
  };
  struct Space {
    auto operator<=>(const Space&) const = default;
  };
  struct Enter {
    auto operator<=>(const Enter&) const = default;
  };

  std::variant<Left, Center, Delete, Space, Enter> value;

  // The 19 slots: left 0 to 3, centre 0 to 11, delete, space, enter.
  static const std::vector<KeySlot>& all();
  static constexpr std::size_t count = 19;

  // This slot's position in all(); a row or index out of its range is held to the range.
  std::size_t ordinal() const;

  // Ordered (and so usable as a map key): by case, then by number.
  auto operator<=>(const KeySlot&) const = default;
};

} // namespace tessel
