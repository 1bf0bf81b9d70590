#pragma once
// The spare keycodes that keysym typing binds keysyms to, and when each may be pressed or bound
// anew. Pure: the drivers (XTestKeyboard, WaylandVirtualKeyboard) ask it what to bind and
// press, and tell it what they did; XTestKeyboard also tells it which presses the focused field
// showed (KeyEcho), where the virtual keyboard's presses wait out the intervals.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quillon {

// The spare keycodes and what each carries: which keycode may type a keysym now, and which may
// be bound anew.
//
// A client reads a keycode's binding when it handles the key, so a keycode may be rebound only
// once the client has handled its last press. Where the field confirms the characters typed
// into it (the accessibility bus reports each insertion), a confirmed press is handled, and its
// keycode comes free at once; a press nobody confirms holds its keycode for `reuse`.
//
// A new binding must reach the client before a press uses it. Without confirmations a binding
// is pressed once it had `settle`. With them, once the field confirmed a key pressed after the
// binding (the client has read the keymap notice, which came before that key); when nothing was
// pressed since the binding, its first press goes after `settle` and the others wait for that
// one to be confirmed, or for `reuse` when the field stops confirming.
class KeycodePool {
public:
  using Clock = std::chrono::steady_clock;
  using KeySym = unsigned long;
  // Presses are numbered in the order they were made, from 0.
  using PressId = std::uint64_t;

  // What to do next for the keysyms ahead.
  struct Plan {
    // Keycodes to bind now, with their keysyms.
    std::map<int, KeySym> bind;
    // When nothing can be bound now: when to look again (a confirmation may come sooner).
    std::optional<Clock::time_point> retryAt;
    // Whether `bind` gives every keysym ahead that fits a keycode.
    bool complete = true;
  };

  // What a driver that types while it binds does next for the keysyms ahead: binds `bind` (one
  // request, possibly none), then presses the front key when it has a settled keycode, unless
  // the pool holds it back until `holdUntil` (a confirmation may come sooner).
  struct Step {
    std::map<int, KeySym> bind;
    std::optional<Clock::time_point> holdUntil;
    // When the front key has no keycode and none could be bound: when to look again.
    std::optional<Clock::time_point> retryAt;
  };

  // Free keycodes are bound once at least this share of the keycodes (one in `batchShare`) is
  // free, or when the keys ahead need them: each binding costs every client a keymap reload.
  static constexpr std::size_t batchShare = 4;
  // How many bound keys before the first unbound one are kept back, while confirmations are on
  // their way, until that one's binding is made: pressed after it, they tell when it has
  // reached the client, and no settle time is waited.
  static constexpr std::size_t witnessKeys = 1;

  // Keycodes whose two levels are two of the spare slots, as (first level, second level), and
  // the keysyms that go on both levels of one of them: a key that is no character, which a
  // client that knows no physical key for the keycode may turn into the other level's
  // character.
  struct SharedKeycodes {
    std::vector<std::pair<int, int>> levels;
    std::function<bool(KeySym)> needsWholeKeycode;
  };

  // `firstConfirmation`: how long after a text's first press its field may take to confirm
  // its first key. Until it has, none of the text's presses frees its keycode and no binding
  // witnessed by them settles before then, however long ago they were: a field that has just
  // begun to report (its application learning of the listener) may be behind by more than
  // `reuse` without showing it. A field that never confirms has its keys taken as handled
  // after that, and `reuse` as before for the rest of the text.
  KeycodePool(const std::vector<int>& spare, Clock::duration settle, Clock::duration reuse,
              SharedKeycodes shared = {},
              Clock::duration firstConfirmation = Clock::duration::zero());

  // Whether the presses from now on will be confirmed (the text being typed goes to a field
  // that reports its insertions). Presses not confirmed by then hold their keycodes for
  // `reuse`: a later text's confirmations, from another field perhaps, do not vouch for them.
  void expectConfirmations(bool confirming);

  // The keycode that types the keysym now: bound to it, and settled.
  std::optional<int> keycodeFor(KeySym keysym, Clock::time_point now) const;
  // When the keysym's keycode will have settled if no confirmation comes first; absent when
  // it is not bound.
  std::optional<Clock::time_point> settledAt(KeySym keysym) const;
  // The bindings to make now for the keysyms ahead (the first ones that fit on the spare
  // keycodes): keysyms that have no keycode yet go on the keycodes whose keysyms are not among
  // them, those never pressed first, then the least recently pressed, each only once it is free.
  Plan plan(std::span<const KeySym> ahead, Clock::time_point now) const;

  // The next step for the keysyms ahead (see Step): bindings in batches, made before the last
  // keys bound ahead of them are pressed where the field confirms keys.
  Step step(std::span<const KeySym> ahead, Clock::time_point now) const;

  void bound(const std::map<int, KeySym>& bindings, Clock::time_point now);
  PressId pressed(int keycode, Clock::time_point now);
  // The field showed the character of this press (and so handled the presses before it), at
  // `now`. While it goes on showing presses, those after them wait for it however late they
  // are; `reuse` counts from its last confirmation.
  void confirmed(PressId press, Clock::time_point now);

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
    // How many presses had been made when it was bound.
    PressId pressesBeforeBinding = 0;
    std::optional<Clock::time_point> pressedAt;
    std::optional<PressId> lastPress;
    // Presses that no confirmation can vouch for keep it until then.
    Clock::time_point heldUntil{};
  };
  const Slot* slotOf(KeySym keysym) const;
  const Slot* partnerOf(const Slot& slot) const;
  bool needsWholeKeycode(KeySym keysym) const;
  // Whether a press on the slot types its keysym alone: a keysym that needs a whole keycode
  // is on both of its levels.
  bool carries(const Slot& slot) const;
  bool lastPressConfirmed(const Slot& slot) const;
  bool settled(const Slot& slot) const;
  Clock::time_point settledAt(const Slot& slot) const;
  Clock::time_point freeAt(const Slot& slot) const;
  // Until when the presses since confirmations were last expected wait for the field's first
  // confirmation of them; the beginning of time when they do not.
  Clock::time_point firstConfirmationDue() const;

  Clock::duration settle_;
  Clock::duration reuse_;
  Clock::duration firstConfirmation_;
  std::vector<Slot> slots_;
  std::map<int, int> partners_;
  std::function<bool(KeySym)> needsWholeKeycode_;
  bool confirming_ = false;
  PressId pressCount_ = 0;
  // The first press since confirmations were last expected or given up, and one past the
  // latest press confirmed since then.
  PressId periodStart_ = 0;
  PressId confirmedEnd_ = 0;
  // When the field last confirmed a press it had not confirmed before.
  Clock::time_point progressAt_{};
  // When the first press since confirmations were last expected was made.
  Clock::time_point periodFirstPressAt_{};
};

} // namespace quillon
