#include "Quillon/platform/linux/KeyTypeLevels.h"

namespace quillon {
namespace {

constexpr unsigned twoLevels = 2;

} // namespace

KeyTranslation translate(const KeyType& type, unsigned modifiers) {
  const unsigned relevant = modifiers & type.modifiers;
  for (const KeyType::Entry& entry : type.map) {
    if (entry.active && entry.modifiers == relevant) {
      return {entry.level, type.modifiers & ~entry.preserve};
    }
  }
  return {0, type.modifiers};
}

std::optional<bool> shiftReaching(const KeyType& type, unsigned level, bool lockOn) {
  if (level >= type.levels) {
    return std::nullopt;
  }
  const unsigned lock = lockOn ? lockModifier : 0;
  for (const bool withShift : {false, true}) {
    const unsigned modifiers = lock | (withShift ? shiftModifier : 0);
    const KeyTranslation translation = translate(type, modifiers);
    if (translation.level == level && (lock & ~translation.consumed) == 0) {
      return withShift;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> lockProofTwoLevelType(std::span<const KeyType> types) {
  for (std::size_t index = 0; index < types.size(); ++index) {
    const KeyType& type = types[index];
    if (type.levels != twoLevels) {
      continue;
    }
    bool reachable = true;
    for (const bool lockOn : {false, true}) {
      for (unsigned level = 0; level < twoLevels; ++level) {
        reachable = reachable && shiftReaching(type, level, lockOn).has_value();
      }
    }
    if (reachable) {
      return index;
    }
  }
  return std::nullopt;
}

} // namespace quillon
