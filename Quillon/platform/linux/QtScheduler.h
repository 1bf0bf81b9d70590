#pragma once
// Timers on the Qt event loop and the system clock.

#include <QObject>
#include <QTimer>
#include <map>

#include "Quillon/platform/Scheduler.h"

namespace quillon {

class QtScheduler final : public Scheduler {
public:
  QtScheduler() = default;
  ~QtScheduler() override;

  tessel::Moment now() const override;
  TaskId schedule(double delaySeconds, std::function<void()> task) override;
  void cancel(TaskId task) override;

private:
  TaskId nextId_ = 1;
  std::map<TaskId, QTimer*> timers_;
};

} // namespace quillon
