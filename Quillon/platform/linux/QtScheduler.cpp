#include "Quillon/platform/linux/QtScheduler.h"

#include <algorithm>
#include <cmath>

namespace quillon {

QtScheduler::~QtScheduler() {
  for (const auto& [id, timer] : timers_) {
    delete timer;
  }
}

tessel::Moment QtScheduler::now() const {
  return tessel::Moment::now();
}

Scheduler::TaskId QtScheduler::schedule(double delaySeconds, std::function<void()> task) {
  const TaskId id = nextId_++;
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, [this, id, task = std::move(task)] {
    // The timer is gone from the map before the task runs, so the task may schedule or cancel
    // freely, including its own id.
    if (const auto found = timers_.find(id); found != timers_.end()) {
      found->second->deleteLater();
      timers_.erase(found);
    }
    task();
  });
  const double milliseconds = std::max(0.0, delaySeconds * 1000.0);
  timer->start(static_cast<int>(std::lround(std::min(milliseconds, double(INT32_MAX)))));
  timers_.emplace(id, timer);
  return id;
}

void QtScheduler::cancel(TaskId task) {
  if (const auto found = timers_.find(task); found != timers_.end()) {
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
  }
}

} // namespace quillon
