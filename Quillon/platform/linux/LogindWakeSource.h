#pragma once
// Wake from sleep: logind's PrepareForSleep(false) on the system bus. Without a system bus or
// logind, there is simply never a wake.

#include <memory>

#include "Quillon/platform/WakeSource.h"

namespace quillon {

class LogindWakeSource final : public WakeSource {
public:
  LogindWakeSource();
  ~LogindWakeSource() override;

  void start(std::function<void()> onWake) override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
