#pragma once
// The user's input on this computer: how long it has been quiet, and the next input.

#include <functional>

namespace quillon {

class InputActivity {
public:
  // What secondsSinceLastInput() reports when the idle time cannot be told: never below any
  // idle limit.
  static constexpr double unknownIdleSeconds = 1e12;

  virtual ~InputActivity() = default;

  // Seconds since the last key press, click or pointer movement from any input device (the
  // relay's own typing included); unknownIdleSeconds when it cannot be told.
  virtual double secondsSinceLastInput() = 0;
  // Calls `onInput` once, on the main loop, at the next key press, click or pointer movement
  // by the user (the relay's own synthesised input does not trigger it); replaces an earlier
  // monitor.
  virtual void installNextInputMonitor(std::function<void()> onInput) = 0;
  virtual void removeNextInputMonitor() = 0;
  virtual bool hasNextInputMonitor() const = 0;
};

} // namespace quillon
