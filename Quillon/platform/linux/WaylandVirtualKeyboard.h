#pragma once
// Typing text and pressing the relay's named keys under Wayland through the compositor's
// virtual keyboard (zwp_virtual_keyboard_manager_v1: wlroots compositors such as sway), on a
// connection of its own read on the Qt main loop.
//
// The virtual keyboard brings its own keymap. Each text's characters are put on keycodes of it
// (the named keys keep their usual keycodes), and whenever the bindings change the whole keymap
// is sent again before the keys that use it. The compositor hands a client the keymap and the
// keys in the order they were sent, on the client's one connection, so a Wayland client that
// lags behind still reads every key with the keymap that was current when the key was sent: no
// rebinding can overtake the keys before it. X clients under Xwayland read a changed keymap
// when they get to the change notice, from the X server's current keymap; for them, as with
// XTest, a keycode is rebound only once keycodeReuseInterval has passed since its last press.
//
// Typing runs on the Qt event loop at the typing routes' shared pace (TypingQueue), a run of keys
// at a time, so that neither the compositor's nor a client's buffers overflow and the loop serves
// everything else meanwhile. Every key sent is noted in SyntheticInput, for the idle source.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Quillon/platform/linux/SyntheticKeyboard.h"

namespace quillon {

namespace WaylandTyping {

// The XKB keymap (text format) of the virtual keyboard: each keycode with its one keysym on a
// single level, so that no modifier changes what it types, beside the standard key types and
// compatibility rules (included from the XKB data of the compositor, which resolves them before
// handing the keymap on). Keycodes are XKB's (evdev + 8).
std::string keymapText(const std::map<int, unsigned long>& keysymOfKeycode);

} // namespace WaylandTyping

class WaylandVirtualKeyboard final : public SyntheticKeyboard {
public:
  // How long after its last press a keycode may carry another character: the longest an X
  // client under Xwayland may lag behind the keys without mistyping.
  static constexpr std::chrono::milliseconds keycodeReuseInterval{1000};
  // The longest a text's keys wait without moving on: a keycode for X clients waits out
  // keycodeReuseInterval after its last press.
  static constexpr std::chrono::milliseconds longestKeyWait = keycodeReuseInterval;

  // Connects to the compositor by socket name or path; an empty name means $WAYLAND_DISPLAY.
  explicit WaylandVirtualKeyboard(const std::string& displayName = {});
  // Drops what is still to be typed, without calling its `done`.
  ~WaylandVirtualKeyboard() override;
  WaylandVirtualKeyboard(const WaylandVirtualKeyboard&) = delete;
  WaylandVirtualKeyboard& operator=(const WaylandVirtualKeyboard&) = delete;

  // False without a compositor, when it offers no virtual keyboard or refused one, or once the
  // connection has failed; nothing is typed then.
  bool isConnected() const override;

  // Types the UTF-8 text into the focused window, after the texts given before it, on the event
  // loop: a line feed, a carriage return or both in a row as Return, a tab as Tab, other control
  // characters not at all. `done` is called there once its last key is sent (at once for a text
  // with nothing to type), with false when the compositor could not take the keys.
  void typeText(std::string_view utf8, TypingDone done) override;
  // True while a text waits or is being typed.
  bool isTyping() const;
  std::optional<std::chrono::steady_clock::time_point> progressDueBy() const override;

  // Presses and releases one of the six key names ("delete" is BackSpace); false, with nothing
  // sent, for any other name or without a connection. A key pressed while a text is typed lands
  // in the middle of it.
  bool pressKey(std::string_view name) override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
