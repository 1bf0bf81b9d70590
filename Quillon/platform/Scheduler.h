#pragma once
// The clock and the one-shot timers of the app's main loop.

#include <cstdint>
#include <functional>

#include "TesselCore/base/Moment.h"

namespace quillon {

class Scheduler {
public:
  using TaskId = std::uint64_t;

  virtual ~Scheduler() = default;

  // The current moment.
  virtual tessel::Moment now() const = 0;
  // Runs the task once on the main loop after the delay in seconds; returns its id.
  virtual TaskId schedule(double delaySeconds, std::function<void()> task) = 0;
  // Cancels a task that has not run yet; unknown or finished ids are ignored.
  virtual void cancel(TaskId task) = 0;
};

} // namespace quillon
