#pragma once
// Whether the app may read and drive other applications' text fields.

namespace quillon {

class AccessibilityTrust {
public:
  virtual ~AccessibilityTrust() = default;
  virtual bool isTrusted() = 0;
};

} // namespace quillon
