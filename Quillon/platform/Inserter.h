#pragma once
// Putting text and key presses into the focused field of the front application.

#include <functional>
#include <string_view>

namespace quillon {

class Inserter {
public:
  // Called once a text has been typed: false when the field could be read afterwards and does
  // not hold the text as typed.
  using TypingDone = std::function<void(bool typed)>;

  virtual ~Inserter() = default;
  // Replaces the focused field's selection with the text; false when that did not happen.
  virtual bool insertViaAccessibility(std::string_view text) = 0;
  // Types the text as synthesised key events without holding up the main loop: `done` is
  // called on the main loop once the keys are sent (possibly before this returns), and never
  // after the inserter is destroyed. Texts are typed one after another, in the order given.
  virtual void typeText(std::string_view text, TypingDone done) = 0;
  // Presses one of the relay's key names; false for any other name.
  virtual bool pressKey(std::string_view name) = 0;
};

} // namespace quillon
