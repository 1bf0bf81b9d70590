#pragma once
// The spare keycodes that keysym typing binds keysyms to, and when each may be pressed or bound
// anew. Pure: the drivers (XTestKeyboard, WaylandVirtualKeyboard) ask it what to bind and
// press, and tell it what they did.

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace quillon {

// The spare keycodes and what each carries: which keycode may type a keysym now, and which may
// be bound anew. A keycode is pressed only once its binding had `settle` to reach clients, and
// rebound only when `reuse` has passed since it was last pressed.
class KeycodePool {
public:
  using Clock = std::chrono::steady_clock;
  using KeySym = unsigned long;

  // What to do next for the keysyms ahead.
  struct Plan {
    // Keycodes to bind now, with their keysyms.
    std::map<int, KeySym> bind;
    // When nothing can be bound now: when to look again.
    std::optional<Clock::time_point> retryAt;
  };

  KeycodePool(const std::vector<int>& spare, Clock::duration settle, Clock::duration reuse);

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
    int keycode = 0;
    std::optional<KeySym> keysym;
    Clock::time_point boundAt{};
    std::optional<Clock::time_point> pressedAt;
  };
  const Slot* slotOf(KeySym keysym) const;

  Clock::duration settle_;
  Clock::duration reuse_;
  std::vector<Slot> slots_;
};

} // namespace quillon
