#pragma once
// Typing text and pressing the relay's named keys as synthesised key events: the route a text
// takes when the accessibility layer cannot set the focused field. Each desktop has its own
// (XTest on X11, the compositor's virtual keyboard or the desktop portal under Wayland), and
// all of them queue and pace their texts' keys alike (TypingQueue).

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace quillon {

class SyntheticKeyboard {
public:
  // Called on the main loop once a text's keys are sent: false when the route could not type
  // all of it (no connection, a character it cannot produce, consent refused), so that the text
  // is not acknowledged. It may queue the next text, and it may destroy the keyboard: then the
  // call-backs of the other texts that have not been called yet are dropped, as when the
  // keyboard is destroyed at any other time.
  using TypingDone = std::function<void(bool typed)>;

  // Drops what is still to be typed, without calling its `done`.
  virtual ~SyntheticKeyboard() = default;

  // False when nothing can be typed through this route.
  virtual bool isConnected() const = 0;
  // Types the UTF-8 text into the focused window, after the texts given before it, without
  // holding up the main loop; `done` is called there once its last key is sent (never before
  // this returns).
  virtual void typeText(std::string_view utf8, TypingDone done) = 0;
  // Presses and releases one of the relay's key names ("delete" is BackSpace); false, with
  // nothing sent, for any other name or when the key cannot be pressed.
  virtual bool pressKey(std::string_view name) = 0;
  // While a text is being typed: the latest moment by which it ends or moves on (a key sent, a
  // sign of what the route waits for), as far as the route can tell now; every wait of the
  // route is bounded, so a text that is not stuck moves on by then. Absent while nothing is
  // being typed.
  virtual std::optional<std::chrono::steady_clock::time_point> progressDueBy() const = 0;
};

} // namespace quillon
