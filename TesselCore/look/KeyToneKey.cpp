#include "TesselCore/look/KeyToneKey.h"

namespace tessel {

KeyToneKey KeyToneKey::of(const KeySlot& slot) {
  struct Visitor {
    // A row is an int, so three times it always fits the 64-bit key number.
    KeyToneKey operator()(const KeySlot::Left& left) const {
      return letter(3 * static_cast<std::int64_t>(left.row));
    }
    KeyToneKey operator()(const KeySlot::Center& center) const { return letter(center.index); }
    KeyToneKey operator()(const KeySlot::Delete&) const { return {Delete{}}; }
    KeyToneKey operator()(const KeySlot::Space&) const { return {Big{}}; }
    KeyToneKey operator()(const KeySlot::Enter&) const { return {Big{}}; }
  };
  return std::visit(Visitor{}, slot.value);
}

} // namespace tessel
