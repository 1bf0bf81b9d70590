#pragma once
// What the focused field reports of the characters typed into it: how the typing route that
// binds characters to keycodes on the X server (XTestKeyboard) learns that a client has handled a
// key, so that its keycode may carry another character at once (KeycodePool), and that the
// focus has left the element a text began in, so that no more of the text is typed.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace quillon {

class KeyEcho {
public:
  // Keys [0, handled) have reached the field; `wrongKey`, when present, may have come out as
  // another character (FieldEcho says when). Called on the main loop, never from inside follow().
  using Heard = std::function<void(std::size_t handled, std::optional<std::size_t> wrongKey)>;

  virtual ~KeyEcho() = default;

  // Follows the focused field for a text about to be typed into it, whose keys insert `typed`,
  // one scalar each, at the caret (or in place of the selection), in place of whatever text
  // it followed before. False when the field cannot be followed (none, or it has no text to
  // read); nothing is heard then.
  virtual bool follow(std::string_view typed, Heard heard) = 0;
  // Key `key` of the text followed goes on a keycode that carried `scalar` before: that
  // character in the key's place is the key, read by a client that has not fetched the new
  // binding yet. Told before the key is pressed.
  virtual void previousBinding(std::size_t key, char32_t scalar) = 0;
  // Watches the element that has the focus as a text begins, after follow() where the text is
  // followed: `left` is called on the main loop, never from inside this call, once the focus
  // goes to another element or leaves it for another window. False when the focus cannot be
  // told; nothing is heard then.
  virtual bool watchFocus(std::function<void()> left) = 0;
  // Stops following and watching; nothing more is heard.
  virtual void stop() = 0;
};

} // namespace quillon
