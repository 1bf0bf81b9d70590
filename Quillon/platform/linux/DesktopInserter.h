#pragma once
// The desktop's Inserter: the accessibility route as a given function, typing and named keys
// through XTest.

#include <functional>
#include <string_view>

#include "Quillon/platform/Inserter.h"
#include "Quillon/platform/linux/XTestKeyboard.h"

namespace quillon {

class DesktopInserter final : public Inserter {
public:
  using AccessibilityInsertion = std::function<bool(std::string_view text)>;

  // An empty `viaAccessibility` makes every accessibility insertion fail, so text is typed.
  DesktopInserter(AccessibilityInsertion viaAccessibility, XTestKeyboard& keyboard);

  bool insertViaAccessibility(std::string_view text) override;
  void typeText(std::string_view text, TypingDone done) override;
  bool pressKey(std::string_view name) override;

private:
  AccessibilityInsertion viaAccessibility_;
  XTestKeyboard& keyboard_;
};

} // namespace quillon
