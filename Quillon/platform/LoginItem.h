#pragma once
// Opening the app when the user logs in.

namespace quillon {

class LoginItem {
public:
  virtual ~LoginItem() = default;

  // True when the app opens at login.
  virtual bool isEnabled() const = 0;
  // Makes the app open at login (on) or not (off); false on failure, leaving what was there.
  virtual bool set(bool on) const = 0;
};

} // namespace quillon
