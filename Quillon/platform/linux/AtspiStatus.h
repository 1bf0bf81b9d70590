#pragma once
// Accessibility trust on a Linux desktop: the AT-SPI bus launcher answers on the session bus
// and its org.a11y.Status "IsEnabled" is on. Asking for trust switches "IsEnabled" on, which is
// what makes toolkits expose their widgets. The state is cached and kept current from the
// launcher's property changes and its appearance or disappearance on the bus.

#include <memory>

#include "Quillon/platform/AccessibilityTrust.h"

namespace quillon {

class AtspiStatus final : public AccessibilityTrust {
public:
  // The longest a D-Bus call to the launcher may block the main loop.
  static constexpr int callTimeoutMs = 1000;

  AtspiStatus();
  ~AtspiStatus() override;

  bool isTrusted() override;
  void requestTrust() override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
