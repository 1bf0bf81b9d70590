/*
 * Lists the key slots in one fixed order and turns a slot into its position in that list. Both
 * directions rest on the same three constants, so for a slot whose number is in range
 * all()[ordinal()] is that slot again; a change of order has to be made in both.
 */
#include "TesselCore/geometry/KeySlot.h"

#include <algorithm>

namespace tessel {
namespace {

constexpr int leftRows = 4;
constexpr int centerKeys = 12;
constexpr int rightKeys = 3; // delete, space, enter
static_assert(leftRows + centerKeys + rightKeys == KeySlot::count);

} // namespace

const std::vector<KeySlot>& KeySlot::all() {
  static const std::vector<KeySlot> slots = [] {
    std::vector<KeySlot> built;
    built.reserve(leftRows + centerKeys + rightKeys);
    for (int row = 0; row < leftRows; ++row) {
      built.push_back({Left{row}});
    }
    for (int index = 0; index < centerKeys; ++index) {
      built.push_back({Center{index}});
    }
    built.push_back({Delete{}});
    built.push_back({Space{}});
    built.push_back({Enter{}});
    return built;
  }();
  return slots;
}

// For example, Center{5} gives 4 + 5 = 9 and Enter gives 4 + 12 + 2 = 18, the last position.
std::size_t KeySlot::ordinal() const {
  struct Ordinal {
    std::size_t operator()(Left left) const {
      // Clamped before the cast, because a negative int would become a huge std::size_t: Left{-1}
      // gives 0 and Left{7} gives 3.
      return static_cast<std::size_t>(std::clamp(left.row, 0, leftRows - 1));
    }
    std::size_t operator()(Center center) const {
      return leftRows + static_cast<std::size_t>(std::clamp(center.index, 0, centerKeys - 1));
    }
    std::size_t operator()(Delete) const { return leftRows + centerKeys; }
    std::size_t operator()(Space) const { return leftRows + centerKeys + 1; }
    std::size_t operator()(Enter) const { return leftRows + centerKeys + 2; }
  };
  return std::visit(Ordinal{}, value);
}

} // namespace tessel
