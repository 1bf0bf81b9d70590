#pragma once
// Whether the app may read and drive other applications' text fields, and asking for it.

#include <functional>

namespace quillon {

class AccessibilityTrust {
public:
  virtual ~AccessibilityTrust() = default;

  virtual bool isTrusted() = 0;
  // Asks the desktop to grant it (the permission prompt); the answer shows in a later
  // isTrusted() and through `onChanged`.
  virtual void requestTrust() = 0;

  // Called on the main loop when the desktop's accessibility setting changes.
  std::function<void()> onChanged;
};

} // namespace quillon
