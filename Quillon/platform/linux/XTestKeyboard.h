#pragma once
// Typing text and pressing the relay's named keys with XTest, on a display connection of its
// own. Arbitrary Unicode is typed by binding characters to spare keycodes (keycodes with no
// keysym) and tapping those.
//
// A client translates a key press with the keymap it holds when it gets to the press, and it
// fetches a changed keymap when it reads the change notice, which may be long after the presses
// sent before the change: a keycode rebound while a press on it is still unread types the new
// character; and a client may handle a key before it has fetched the keymap whose notice came
// before the key, so a binding only just made may type the keycode's previous character. So
// bindings stay for as long as they serve, every spare keycode is used, and a keycode is
// rebound (or, when typing is over, given back its own keysyms) only once the client has
// handled its last press: when the focused field has reported the press's character (KeyEcho),
// else once a safe interval has passed since the press. A new binding is pressed once the
// field has reported a key pressed after it, else after a settle time (KeycodePool decides;
// Keysyms says which keysyms a text needs). Keycodes are bound in batches, one request each, so
// that clients reload the keymap once for several. The named keys, and a text's line breaks and
// tabs, go on the keyboard's own keycodes, never on a spare one: the pool does not see a named
// key's press, and could rebind or give back the keycode while a client has yet to read it.
//
// A text goes only into the field it began in: once the input focus has gone to another window,
// or the echo tells that the element the text began in lost the focus (a Tab moves it in a
// browser's text area), no more of its keys go and it ends untyped, logged (without the text).
//
// The user's modifiers are set aside while the keys go and put back after them: a modifier key
// that one of the user's keyboards (an XInput slave keyboard other than XTest's) held is pressed
// again only while one still holds it. What the user presses or lets go of within those few
// milliseconds may be missed.
//
// Typing runs on the Qt event loop, through the typing routes' shared queue and pace
// (TypingQueue): a timer paces the presses and waits out the intervals, and the loop serves
// everything else meanwhile.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Quillon/platform/linux/KeyEcho.h"
#include "Quillon/platform/linux/SyntheticKeyboard.h"

namespace quillon {

class XTestKeyboard final : public SyntheticKeyboard {
public:
  // How long clients get to pick up a keymap change before the keys that use it are pressed,
  // where nothing else tells.
  static constexpr std::chrono::milliseconds mappingSettleTime{50};
  // How long after its last press a keycode may be rebound where the field does not report
  // the press: the longest a client may lag behind the presses without mistyping.
  static constexpr std::chrono::milliseconds keycodeReuseInterval{1000};
  // How long after a text's first key a field that reports its keys may take to report the
  // first of them, before which no keycode the text pressed is rebound: an application that
  // has only just learnt of the listener (the first text after the app starts) may be further
  // behind the keys than keycodeReuseInterval. A field that never reports waits this long once
  // a text, and only where the text needs a keycode it pressed.
  static constexpr std::chrono::milliseconds firstConfirmationLimit{3000};
  // How long the key after a text's Tab waits, where the echo watches the focus, for it to tell
  // whether the Tab moved the focus out of the field.
  static constexpr std::chrono::milliseconds focusAfterTab{300};
  // The longest a text's keys wait without moving on: a keycode waits for its field's first
  // confirmation at most firstConfirmationLimit, and for a press nobody confirms, or a binding
  // nobody witnesses, keycodeReuseInterval after the last sign of the field.
  static constexpr std::chrono::milliseconds longestKeyWait =
      firstConfirmationLimit + keycodeReuseInterval;

  // Connects to the display by name; an empty name means $DISPLAY. The echo, where given,
  // tells which keys the focused field has handled.
  explicit XTestKeyboard(const std::string& displayName = {},
                         std::shared_ptr<KeyEcho> echo = nullptr);
  // Drops what is still to be typed, without calling its `done`, and gives the spare keycodes
  // back their keysyms once that is safe: at once where the field has shown their last presses,
  // else once keycodeReuseInterval has passed since them (it blocks for that long at most).
  ~XTestKeyboard() override;
  XTestKeyboard(const XTestKeyboard&) = delete;
  XTestKeyboard& operator=(const XTestKeyboard&) = delete;

  // False when the display could not be opened or has no XTest extension; nothing is typed then.
  bool isConnected() const override;

  // Types the UTF-8 text into the focused window, after the texts given before it, on the event
  // loop; `done` is called there once its last key is pressed (at once for a text with nothing
  // to type), with false when the display could not take the keys or the focus left the field
  // the text began in before its last key (or, for a last key that is a Tab, after it).
  void typeText(std::string_view utf8, TypingDone done) override;
  // True while a text waits or is being typed.
  bool isTyping() const;
  std::optional<std::chrono::steady_clock::time_point> progressDueBy() const override;

  // Presses and releases one of the six key names ("delete" is BackSpace) on the keycode the
  // server's keymap has for it, with the user's modifiers set aside; false, with nothing sent,
  // for any other name or when the keymap has no key for it. A key pressed while a text is typed
  // lands in the middle of it.
  bool pressKey(std::string_view name) override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
