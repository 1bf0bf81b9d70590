#pragma once
// How a row of QWERTY keys divides between the two hands of the split keyboard.

#include <cstddef>
#include <vector>

namespace tessel {

struct QwertySplit {
  template <class T> struct Halves {
    std::vector<T> left;
    std::vector<T> right;
  };

  // The first (n + 1) / 2 keys go left (the middle one too when n is odd), the rest right, both
  // in their order.
  template <class T> static Halves<T> halves(const std::vector<T>& row) {
    const std::size_t leftCount = (row.size() + 1) / 2;
    return {{row.begin(), row.begin() + static_cast<std::ptrdiff_t>(leftCount)},
            {row.begin() + static_cast<std::ptrdiff_t>(leftCount), row.end()}};
  }
};

} // namespace tessel
