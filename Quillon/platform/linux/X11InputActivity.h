#pragma once
// Input idle time and the next-input monitor on X11: the idle time from the XScreenSaver
// extension, the next input from XInput2 raw events on a display connection of its own, read on
// the Qt main loop. Input synthesised through XTest (the relay's own typing) does not wake the
// monitor. Without a display nothing fails: the idle time is unknownIdleSeconds and the monitor
// never fires.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Quillon/platform/InputActivity.h"

namespace quillon {

class X11InputActivity final : public InputActivity {
public:
  // Connects to the display by name; an empty name means $DISPLAY.
  explicit X11InputActivity(const std::string& displayName = {});
  ~X11InputActivity() override;
  X11InputActivity(const X11InputActivity&) = delete;
  X11InputActivity& operator=(const X11InputActivity&) = delete;

  // False when the display could not be opened.
  bool isConnected() const;

  double secondsSinceLastInput() override;
  void installNextInputMonitor(std::function<void()> onInput) override;
  void removeNextInputMonitor() override;
  bool hasNextInputMonitor() const override;

  // True for the input devices through which XTest events enter: the slave devices the server
  // names "<master> XTEST keyboard" and "<master> XTEST pointer".
  static bool isXTestDeviceName(std::string_view name);

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
