#include "Quillon/ReadyWatcher/ReadyWatcher.h"

#include <algorithm>

namespace quillon {
namespace {

// Runs `action` on the watcher while it exists.
template <class Action> auto whileAlive(const std::shared_ptr<ReadyWatcher*>& self, Action action) {
  return [weak = std::weak_ptr<ReadyWatcher*>(self), action](auto&&... arguments) {
    if (const auto alive = weak.lock()) {
      action(**alive, std::forward<decltype(arguments)>(arguments)...);
    }
  };
}

} // namespace

ReadyWatcher::ReadyWatcher(AccessibilityTrust& trust, Scheduler& scheduler,
                           std::shared_ptr<Accessibility> accessibility,
                           std::unique_ptr<InputActivity> input, double idleLimit)
    : trust_(trust), scheduler_(scheduler), accessibility_(std::move(accessibility)),
      input_(std::move(input)), idleLimit_(idleLimit),
      self_(std::make_shared<ReadyWatcher*>(this)) {}

ReadyWatcher::~ReadyWatcher() {
  self_.reset();
  if (idleTimer_) {
    scheduler_.cancel(*idleTimer_);
  }
  removeWakeMonitor();
  accessibility_->stopObservingFocus();
}

void ReadyWatcher::start() {
  accessibility_->watchApplicationSwitches(
      whileAlive(self_, [](ReadyWatcher& watcher, std::optional<Accessibility::ProcessId> process) {
        watcher.observe(process);
        watcher.check();
      }));
  observe(accessibility_->frontmostProcess());
  check();
}

void ReadyWatcher::check() {
  const bool trusted = trust_.isTrusted();
  std::optional<std::string> role;
  bool valueSettable = false;
  if (trusted) {
    if (const auto element = accessibility_->focusedElement()) {
      role = element->role;
      valueSettable = element->valueSettable;
    }
  }
  const double idle = quietTime();
  const bool takesText = valueSettable || !canType || canType();
  const bool verdict =
      takesText && tessel::MacRelay::isReady(role, valueSettable, idle, trusted, idleLimit_);

  if (idleTimer_) {
    scheduler_.cancel(*idleTimer_);
    idleTimer_.reset();
  }
  if (verdict) {
    removeWakeMonitor();
    const double delay = std::max(idleLimit_ - idle, minimumRecheckDelay);
    idleTimer_ = scheduler_.schedule(delay, whileAlive(self_, [](ReadyWatcher& watcher) {
                                       watcher.idleTimer_.reset();
                                       watcher.check();
                                     }));
  } else if (trusted && role && takesText && idle >= idleLimit_ && !wakeMonitor_) {
    wakeMonitor_ = true;
    input_->installNextInputMonitor(whileAlive(self_, [](ReadyWatcher& watcher) {
      watcher.removeWakeMonitor();
      watcher.check();
    }));
  }
  if (onChange) {
    onChange(verdict);
  }
}

void ReadyWatcher::observe(std::optional<Accessibility::ProcessId> process) {
  if (!process || *process == observedProcess_) {
    return;
  }
  accessibility_->stopObservingFocus();
  observedProcess_ = *process;
  accessibility_->observeFocus(*process,
                               whileAlive(self_, [](ReadyWatcher& watcher) { watcher.check(); }));
}

void ReadyWatcher::removeWakeMonitor() {
  if (wakeMonitor_) {
    input_->removeNextInputMonitor();
    wakeMonitor_ = false;
  }
}

double ReadyWatcher::quietTime() const {
  return std::min(input_->secondsSinceLastInput(), scheduler_.now() - lastInsert_);
}

} // namespace quillon
