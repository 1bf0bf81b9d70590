/*
 * Each check samples trust, the focused element, the quiet time and the ability to type, and
 * reduces them to one verdict that is logged and reported. The verdict also decides what wakes the
 * watcher next: a timer while ready, a monitor for the next input when quiet alone may stand in
 * the way, and otherwise the focus and application events. All these paths lead back to check(),
 * through callbacks that do nothing once the watcher is destroyed.
 */
#include "Quillon/ReadyWatcher/ReadyWatcher.h"

#include <algorithm>
#include <string>

#include "Quillon/RelayModel/RelayLog.h"

namespace quillon {
namespace {

// Runs `action` on the watcher while it exists.
template <class Action> auto whileAlive(const std::shared_ptr<ReadyWatcher*>& self, Action action) {
  // Locking keeps the token alive but not the watcher itself, so callbacks must not overlap with
  // its destruction on another thread.
  return [weak = std::weak_ptr<ReadyWatcher*>(self), action](auto&&... arguments) {
    if (const auto alive = weak.lock()) {
      action(**alive, std::forward<decltype(arguments)>(arguments)...);
    }
  };
}

} // namespace

std::string ReadyWatcher::whyOf(const FocusedElement& element, bool takesText, double idle,
                                bool idleKnown, double idleLimit) {
  if (!element.role) {
    return "the focused element tells no role";
  }
  const std::string& role = *element.role;
  const auto& editableRoles = tessel::MacRelay::editableRoles;
  // A settable value is enough whatever the role; the list of roles matters only without one.
  if (!element.valueSettable &&
      std::find(editableRoles.begin(), editableRoles.end(), role) == editableRoles.end()) {
    return "the focused element has the role " + role + ", which takes no text";
  }
  if (!takesText) {
    return "the focused " + role + " cannot be set through accessibility, and no keyboard types";
  }
  // Reaching the limit exactly counts as too quiet: 120 s against a limit of 120 s is refused.
  if (!(idle < idleLimit)) {
    return idleKnown ? "the computer has been quiet for longer than " +
                           std::to_string(static_cast<long long>(idleLimit)) + " s"
                     : std::string("the computer's quiet time is unknown");
  }
  return "the focused " + role + " takes text" +
         (element.valueSettable ? "" : ", though not through accessibility");
}

ReadyWatcher::ReadyWatcher(AccessibilityTrust& trust, Scheduler& scheduler,
                           std::shared_ptr<Accessibility> accessibility,
                           std::unique_ptr<InputActivity> input, double idleLimit)
    : trust_(trust), scheduler_(scheduler), accessibility_(std::move(accessibility)),
      input_(std::move(input)), idleLimit_(idleLimit),
      self_(std::make_shared<ReadyWatcher*>(this)) {}

ReadyWatcher::~ReadyWatcher() {
  // Dropped first, so that a callback triggered by the clean-up below finds no watcher.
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
  std::optional<FocusedElement> element;
  if (trusted) {
    element = accessibility_->focusedElement();
  }
  const std::optional<std::string> role = element ? element->role : std::nullopt;
  const bool valueSettable = element && element->valueSettable;
  const double userIdle = input_->secondsSinceLastInput();
  // Whichever activity is more recent counts: a user idle for 600 s and an insertion 10 s ago give
  // 10 s. Before any insertion the distant past makes the second term huge, so the user's time
  // decides.
  const double idle = std::min(userIdle, scheduler_.now() - lastInsert_);
  const bool takesText = valueSettable || !canType || canType();
  const bool verdict =
      takesText && tessel::MacRelay::isReady(role, valueSettable, idle, trusted, idleLimit_);
  if (!trusted) {
    logVerdict(verdict, "accessibility is off");
  } else if (!element) {
    logVerdict(verdict, accessibility_->whyNoFocusedElement());
  } else {
    const bool idleKnown = userIdle < InputActivity::unknownIdleSeconds;
    logVerdict(verdict, whyOf(*element, takesText, idle, idleKnown, idleLimit_));
  }

  // Every check replaces the timer, so at most one is pending.
  if (idleTimer_) {
    scheduler_.cancel(*idleTimer_);
    idleTimer_.reset();
  }
  if (verdict) {
    removeWakeMonitor();
    // With a limit of 120 s, 100 s idle gives a delay of 20 s, while 119.5 s idle gives 0.5 s,
    // raised to 1 s.
    const double delay = std::max(idleLimit_ - idle, minimumRecheckDelay);
    idleTimer_ = scheduler_.schedule(delay, whileAlive(self_, [](ReadyWatcher& watcher) {
                                       // This task has already fired; forgetting its id keeps
                                       // check() from cancelling it.
                                       watcher.idleTimer_.reset();
                                       watcher.check();
                                     }));
  } else if (trusted && role && takesText && idle >= idleLimit_ && !wakeMonitor_) {
    // The flag keeps repeated quiet checks from installing a second monitor. Any known role gets
    // this far, even one that takes no text.
    wakeMonitor_ = true;
    input_->installNextInputMonitor(whileAlive(self_, [](ReadyWatcher& watcher) {
      // Removed before the check, so that the check is free to arm a new one.
      watcher.removeWakeMonitor();
      watcher.check();
    }));
  }
  if (onChange) {
    onChange(verdict);
  }
}

void ReadyWatcher::logVerdict(bool verdict, const std::string& why) {
  std::string said = (verdict ? "ready: " : "not ready: ") + why;
  if (said != lastLogged_) {
    qCInfo(relayLog, "%s", said.c_str());
    lastLogged_ = std::move(said);
  }
}

void ReadyWatcher::observe(std::optional<Accessibility::ProcessId> process) {
  if (!process || *process == observedProcess_) {
    return;
  }
  accessibility_->stopObservingFocus();
  // Recorded before observing and kept whatever comes of it, so a failed observation is not
  // retried until another process comes to the front.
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

} // namespace quillon
