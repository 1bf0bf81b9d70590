#pragma once
// Keeps the verdict "a text field is ready for the phone's text" current: it follows
// application switches and focus changes, re-checks when readiness would expire after the
// quiet-time limit, and after expiry waits for the user's next input to check again. Each new
// verdict, or new reason for it, is logged on "quillon.relay" with the reason in words.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Quillon/RelayModel/Watcher.h"
#include "Quillon/platform/Accessibility.h"
#include "Quillon/platform/AccessibilityTrust.h"
#include "Quillon/platform/InputActivity.h"
#include "Quillon/platform/Scheduler.h"
#include "TesselCore/relay/Readiness.h"

namespace quillon {

class ReadyWatcher final : public Watcher {
public:
  // The idle timer never fires sooner than this, in seconds.
  static constexpr double minimumRecheckDelay = 1.0;

  // `trust` and `scheduler` must outlive the watcher; the input adapter is its own, the
  // accessibility adapter shared with text insertion. `idleLimit` is the quiet time after
  // which a field no longer counts as ready.
  ReadyWatcher(AccessibilityTrust& trust, Scheduler& scheduler,
               std::shared_ptr<Accessibility> accessibility, std::unique_ptr<InputActivity> input,
               double idleLimit = tessel::MacRelay::idleLimit);
  ~ReadyWatcher() override;

  void start() override;
  void check() override;
  void setLastInsert(tessel::Moment moment) override { lastInsert_ = moment; }

  // Whether the desktop can type text now. A field whose value the accessibility layer cannot
  // set takes text only by typing, so it is no ready field while this says false; absent, text
  // can always be typed.
  std::function<bool()> canType;

  // Moves the focus observation to the process; nothing when absent or already observed.
  void observe(std::optional<Accessibility::ProcessId> process);
  void removeWakeMonitor();

  // Why a focused element makes the verdict what it is, for the log: its role, whether it takes
  // text, and the quiet time (the smaller of the user's and the time since the relay last
  // inserted; `idleKnown` false when the user's cannot be told) against the limit. Never what
  // the element says.
  static std::string whyOf(const FocusedElement& element, bool takesText, double idle,
                           bool idleKnown, double idleLimit);

  Accessibility::ProcessId observedProcess() const { return observedProcess_; }
  bool hasIdleTimer() const { return idleTimer_.has_value(); }
  bool hasWakeMonitor() const { return wakeMonitor_; }

private:
  // Logs the verdict with its reason when either differs from the last one logged.
  void logVerdict(bool verdict, const std::string& why);

  AccessibilityTrust& trust_;
  Scheduler& scheduler_;
  std::shared_ptr<Accessibility> accessibility_;
  std::unique_ptr<InputActivity> input_;
  double idleLimit_;
  Accessibility::ProcessId observedProcess_ = 0;
  std::optional<Scheduler::TaskId> idleTimer_;
  bool wakeMonitor_ = false;
  tessel::Moment lastInsert_ = tessel::Moment::distantPast();
  std::string lastLogged_;
  // Call-backs hold this token weakly, so that none runs once the watcher is gone.
  std::shared_ptr<ReadyWatcher*> self_;
};

} // namespace quillon
