#pragma once
// Typing text and pressing the relay's named keys with XTest, on a display connection of its
// own. Arbitrary Unicode is typed by binding characters to spare keycodes (keycodes with no
// keysym) and tapping those.
//
// A client translates a key press with the keymap it holds when it gets to the press, and it
// fetches a changed keymap when it reads the change notice, which may be long after the presses
// sent before the change: a keycode rebound while a press on it is still unread types the new
// character. So bindings stay for as long as they serve, every spare keycode is used, and a
// keycode is rebound (or, when typing is over, given back its own keysyms) only once a safe
// interval has passed since its last press, the least recently pressed first.
//
// Typing runs on the Qt event loop: timers pace the presses and wait out the intervals, and the
// loop serves everything else meanwhile.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Quillon/platform/linux/SyntheticKeyboard.h"

namespace quillon {

namespace XTestTyping {

using Clock = std::chrono::steady_clock;

// Most keys pressed at once; the next ones follow a tick later.
inline constexpr std::size_t runLength = 16;

// The keysym that types the scalar: Return for a line feed or carriage return, Tab for a tab,
// the Latin-1 keysym for U+0020..U+007E and U+00A0..U+00FF, the Unicode keysym (0x01000000 +
// scalar) above U+00FF; 0 (NoSymbol, not typed) for the other control characters, NUL included.
unsigned long keysymFor(char32_t scalar);

// The keysyms that type the units, in order: keysymFor of each scalar, a carriage return
// followed by a line feed as one Return (one line break, not two), and nothing for the scalars
// that have no keysym.
std::vector<unsigned long> keysymsFor(std::u16string_view units);

// The text that typing the UTF-8 text puts into a field: its scalars that have a keysym;
// absent when typing it presses Return or Tab, which do what the field makes of them.
std::optional<std::string> insertedByTyping(std::string_view utf8);

// The spare keycodes and what each carries: which keycode may type a keysym now, and which may
// be bound anew. A keycode is pressed only once its binding had `settle` to reach clients, and
// rebound only when `reuse` has passed since it was last pressed.
class KeycodePool {
public:
  using KeySym = unsigned long;

  // What to do next for the keysyms ahead.
  struct Plan {
    // Keycodes to bind now, with their keysyms.
    std::map<int, KeySym> bind;
    // When nothing can be bound now: when to look again.
    std::optional<Clock::time_point> retryAt;
  };

  KeycodePool(std::vector<int> spare, Clock::duration settle, Clock::duration reuse);

  // The keycode that types the keysym now: bound to it, and settled.
  std::optional<int> keycodeFor(KeySym keysym, Clock::time_point now) const;
  // When the keysym's keycode will have settled; absent when it is not bound.
  std::optional<Clock::time_point> settledAt(KeySym keysym) const;
  // The bindings to make now for the keysyms ahead (the first ones that fit on the spare
  // keycodes): keysyms that have no keycode yet go on the keycodes whose keysyms are not among
  // them, those never pressed first, then the least recently pressed, each only once its safe
  // interval is over.
  Plan plan(std::span<const KeySym> ahead, Clock::time_point now) const;

  void bound(const std::map<int, KeySym>& bindings, Clock::time_point now);
  void pressed(int keycode, Clock::time_point now);

  // The keycodes that carry a binding; when they may be given back their own keysyms.
  std::vector<int> boundKeycodes() const;
  Clock::time_point restoreAt() const;
  // Forgets every binding (the keycodes were given back their keysyms).
  void clear();

  std::size_t size() const { return slots_.size(); }

private:
  struct Slot {
    int keycode;
    std::optional<KeySym> keysym;
    Clock::time_point boundAt{};
    std::optional<Clock::time_point> pressedAt;
  };
  const Slot* slotOf(KeySym keysym) const;

  Clock::duration settle_;
  Clock::duration reuse_;
  std::vector<Slot> slots_;
};

} // namespace XTestTyping

class XTestKeyboard final : public SyntheticKeyboard {
public:
  // How long clients get to pick up a keymap change before the keys that use it are pressed.
  static constexpr std::chrono::milliseconds mappingSettleTime{50};
  // How long after its last press a keycode may be rebound: the longest a client may lag
  // behind the presses without mistyping.
  static constexpr std::chrono::milliseconds keycodeReuseInterval{1000};
  // The pause between two runs of presses.
  static constexpr std::chrono::milliseconds runInterval{20};

  // Connects to the display by name; an empty name means $DISPLAY.
  explicit XTestKeyboard(const std::string& displayName = {});
  // Drops what is still to be typed, without calling its `done`, and gives the spare keycodes
  // back their keysyms.
  ~XTestKeyboard() override;
  XTestKeyboard(const XTestKeyboard&) = delete;
  XTestKeyboard& operator=(const XTestKeyboard&) = delete;

  // False when the display could not be opened or has no XTest extension; nothing is typed then.
  bool isConnected() const override;

  // Types the UTF-8 text into the focused window, after the texts given before it, on the event
  // loop; `done` is called there once its last key is pressed (at once for a text with nothing
  // to type), with false when the display could not take the keys.
  void typeText(std::string_view utf8, TypingDone done) override;
  // True while a text waits or is being typed.
  bool isTyping() const;

  // Presses and releases one of the six key names ("delete" is BackSpace); false, with nothing
  // sent, for any other name or when the key cannot be pressed. A key pressed while a text is
  // typed lands in the middle of it.
  bool pressKey(std::string_view name) override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
