#pragma once
// Putting text and key presses into the focused field of the front application.

#include <string_view>

namespace quillon {

class Inserter {
public:
  virtual ~Inserter() = default;
  // Replaces the focused field's selection with the text; false when that did not happen.
  virtual bool insertViaAccessibility(std::string_view text) = 0;
  // Types the text as synthesised key events.
  virtual void typeText(std::string_view text) = 0;
  // Presses one of the relay's key names; false for any other name.
  virtual bool pressKey(std::string_view name) = 0;
};

} // namespace quillon
