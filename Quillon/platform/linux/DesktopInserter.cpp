#include "Quillon/platform/linux/DesktopInserter.h"

#include <utility>

namespace quillon {

DesktopInserter::DesktopInserter(AccessibilityInsertion viaAccessibility, XTestKeyboard& keyboard)
    : viaAccessibility_(std::move(viaAccessibility)), keyboard_(keyboard) {}

bool DesktopInserter::insertViaAccessibility(std::string_view text) {
  return viaAccessibility_ ? viaAccessibility_(text) : false;
}

void DesktopInserter::typeText(std::string_view text, TypingDone done) {
  keyboard_.typeText(text);
  done(true);
}

bool DesktopInserter::pressKey(std::string_view name) {
  return keyboard_.pressKey(name);
}

} // namespace quillon
