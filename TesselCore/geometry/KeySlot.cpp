#include "TesselCore/geometry/KeySlot.h"

namespace tessel {
namespace {

constexpr int leftRows = 4;
constexpr int centerKeys = 12;
constexpr int rightKeys = 3; // delete, space, enter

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

} // namespace tessel
