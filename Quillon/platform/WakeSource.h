#pragma once
// The computer waking from sleep.

#include <functional>

namespace quillon {

class WakeSource {
public:
  virtual ~WakeSource() = default;
  // Calls `onWake` on the main loop each time the computer has woken.
  virtual void start(std::function<void()> onWake) = 0;
};

} // namespace quillon
