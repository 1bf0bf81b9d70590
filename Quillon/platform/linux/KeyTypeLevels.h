#pragma once
// Which level of a key an X client reads under the modifiers of a press, and which of the
// keymap's key types lets typing reach both levels of a spare keycode whatever locks the user
// has on. Pure: XTestKeyboard reads the types from the server's keymap.
//
// A client translates a press by the key's type: the type's modifiers that the press carries
// pick a level by the type's map, and those modifiers are consumed unless the map entry
// preserves them. Where Lock is on and the type does not consume it, the client turns the
// level's character into its capital (Xlib and libxkbcommon alike): a one-level type, or one
// that picks levels by Shift alone, types "A" for "a" under Caps Lock. A type that picks its
// levels by Shift and Lock both consumes Lock, and reaches either level from either Lock state
// by pressing Shift or not.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace quillon {

// The core modifier bits, as X numbers them.
constexpr unsigned shiftModifier = 1U << 0U;
constexpr unsigned lockModifier = 1U << 1U;

// One key type of an XKB keymap: its modifiers, levels and map (levels counted from 0).
struct KeyType {
  struct Entry {
    bool active = true;
    unsigned modifiers = 0;
    unsigned level = 0;
    unsigned preserve = 0;
  };
  unsigned modifiers = 0;
  unsigned levels = 1;
  std::vector<Entry> map;
};

// What a client makes of a press under the modifiers: the level and the modifiers consumed.
struct KeyTranslation {
  unsigned level = 0;
  unsigned consumed = 0;
};
KeyTranslation translate(const KeyType& type, unsigned modifiers);

// Whether Shift goes with a press that should read `level` of a key of the type, with Lock on
// or off and no other modifier, such that the client neither capitalises it nor reads another
// level; absent when neither does.
std::optional<bool> shiftReaching(const KeyType& type, unsigned level, bool lockOn);

// The first of the types on which both levels of a two-level key are reachable with Lock on
// and off (an alphabetic type); absent when the keymap has none.
std::optional<std::size_t> lockProofTwoLevelType(std::span<const KeyType> types);

} // namespace quillon
