#pragma once
// Recording fakes of the platform interfaces, for the app's tests.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillon/RelayModel/RelayModel.h"
#include "Quillon/RelayModel/Watcher.h"
#include "Quillon/platform/Accessibility.h"
#include "Quillon/platform/AccessibilityTrust.h"
#include "Quillon/platform/Advertiser.h"
#include "Quillon/platform/InputActivity.h"
#include "Quillon/platform/Inserter.h"
#include "Quillon/platform/PathMonitor.h"
#include "Quillon/platform/RelayListener.h"
#include "Quillon/platform/Scheduler.h"
#include "Quillon/platform/WakeSource.h"

namespace quillon::fake {

// A clock that moves only when told, and the tasks due by then.
class FakeScheduler final : public Scheduler {
public:
  tessel::Moment now() const override { return now_; }
  TaskId schedule(double delaySeconds, std::function<void()> task) override;
  void cancel(TaskId task) override;

  // Moves the clock forward, running every task that falls due, in order of due time.
  void advance(double seconds);
  // One turn of the main loop: runs the tasks due now that were scheduled before this call,
  // not those they schedule; false when there were none.
  bool runDueTasks();
  std::size_t pendingTasks() const { return tasks_.size(); }

private:
  struct Task {
    tessel::Moment due;
    std::function<void()> run;
  };
  tessel::Moment now_{1000};
  TaskId nextId_ = 1;
  std::map<TaskId, Task> tasks_;
};

class FakeConnection final : public RelayConnection {
public:
  void start(std::function<void(Receipt)> onReceive, std::function<void()> onEnded) override;
  void send(std::string_view bytes) override { sent.emplace_back(bytes); }
  void cancel() override;
  void pauseReading() override { readingPaused = true; }
  void resumeReading() override { readingPaused = false; }
  std::string address() const override { return "192.0.2.7:50123"; }

  // What the phone does.
  void receive(std::string bytes) { onReceive_({std::move(bytes)}); }
  void endStream() { onReceive_({{}, Receipt::Kind::endOfStream}); }

  std::vector<std::string> sent; // every line sent to the phone, with its line feed
  bool started = false;
  bool cancelled = false;
  bool readingPaused = false;

private:
  std::function<void(Receipt)> onReceive_;
  std::function<void()> onEnded_;
};

class FakeListener final : public RelayListener {
public:
  bool start(std::function<void(std::unique_ptr<RelayConnection>)> onConnection,
             std::function<void()> onFailed) override;
  std::uint16_t port() const override { return port_; }
  void cancel() override { cancelled = true; }

  // A phone connects; returns its connection for the test to drive.
  FakeConnection* connect();
  // The listener reports a failure (even after it was cancelled, to test stale reports).
  void fail() { onFailed_(); }

  bool startSucceeds = true;
  bool cancelled = false;

private:
  std::uint16_t port_ = 0;
  std::function<void(std::unique_ptr<RelayConnection>)> onConnection_;
  std::function<void()> onFailed_;
};

class FakeListenerFactory final : public RelayListenerFactory {
public:
  std::unique_ptr<RelayListener> make(const tessel::Bytes& key, std::string_view identity) override;

  // Every listener made, oldest first; they outlive the model's handles to them, so a test can
  // still make a replaced listener report a failure.
  std::vector<std::shared_ptr<FakeListener>> made;
  tessel::Bytes lastKey;
  std::string lastIdentity;
  bool nextStartSucceeds = true;
};

class FakeAdvertiser final : public Advertiser {
public:
  struct Advertisement {
    std::string name;
    std::string type;
    std::uint16_t port;
    bool operator==(const Advertisement&) const = default;
  };
  void advertise(std::string_view name, std::string_view type, std::uint16_t port) override {
    advertisements.push_back({std::string(name), std::string(type), port});
  }
  void withdraw() override { ++withdrawals; }

  std::vector<Advertisement> advertisements;
  int withdrawals = 0;
};

class FakePathMonitor final : public PathMonitor {
public:
  void start(std::function<void(std::string)> onUpdate) override {
    onUpdate_ = std::move(onUpdate);
  }
  void update(const std::string& signature) { onUpdate_(signature); }

private:
  std::function<void(std::string)> onUpdate_;
};

class FakeWakeSource final : public WakeSource {
public:
  void start(std::function<void()> onWake) override { onWake_ = std::move(onWake); }
  void wake() { onWake_(); }

private:
  std::function<void()> onWake_;
};

class FakeTrust final : public AccessibilityTrust {
public:
  bool isTrusted() override { return trusted; }
  void requestTrust() override { ++requests; }
  // The desktop changes its setting.
  void change(bool nowTrusted) {
    trusted = nowTrusted;
    if (onChanged) {
      onChanged();
    }
  }

  bool trusted = true;
  int requests = 0;
};

// Hands out a verdict the test sets.
class FakeWatcher final : public Watcher {
public:
  void start() override { ++starts; }
  void check() override;
  void setLastInsert(tessel::Moment moment) override { lastInsert = moment; }

  bool verdict = false;
  int starts = 0;
  int checks = 0;
  std::optional<tessel::Moment> lastInsert;
};

class FakeInserter final : public Inserter {
public:
  // Answers with `accessibilityOutcome` at once, or when the test says so while
  // `holdAccessibility`; records the text when it counts as inserted.
  void insertViaAccessibility(std::string_view text, AccessibilityDone done) override;
  // Records the text; typing is done at once, or when the test says so while `holdTyping`.
  void typeText(std::string_view text, TypingDone done) override;
  // `typingDue` while a typing is held.
  std::optional<std::chrono::steady_clock::time_point> typingDueBy() const override;
  bool pressKey(std::string_view name) override;

  // Ends the oldest typing still under way, with the given outcome; false when none is.
  bool finishTyping(bool typed = true);
  // Answers the accessibility insertion under way with `accessibilityOutcome`; false when none
  // is.
  bool finishAccessibility();

  AccessibilityOutcome accessibilityOutcome = AccessibilityOutcome::inserted;
  bool holdAccessibility = false;
  bool holdTyping = false;
  // When a held typing moves on at the latest, as the test sets it; absent for one that cannot
  // tell.
  std::optional<std::chrono::steady_clock::time_point> typingDue;
  bool record = true; // false for a no-op inserter in benchmarks
  std::vector<std::string> insertedViaAccessibility;
  std::vector<std::string> typed;
  std::vector<std::string> pressed;
  std::vector<TypingDone> typingUnderWay;
  std::vector<std::pair<std::string, AccessibilityDone>> accessibilityUnderWay;
};

// A desktop whose focus and front application the test sets.
class FakeAccessibility final : public Accessibility {
public:
  std::optional<FocusedElement> focusedElement() override { return focused; }
  std::string whyNoFocusedElement() const override { return whyNone; }
  std::optional<ProcessId> frontmostProcess() override { return frontmost; }
  void watchApplicationSwitches(std::function<void(std::optional<ProcessId>)> onActivate) override {
    onActivate_ = std::move(onActivate);
  }
  bool observeFocus(ProcessId process, std::function<void()> onFocusChange) override;
  void stopObservingFocus() override;

  // The desktop's notices.
  void activate(std::optional<ProcessId> process);
  void focusChanged();

  std::optional<FocusedElement> focused;
  std::string whyNone = "nothing has the focus";
  std::optional<ProcessId> frontmost;
  bool observationFails = false;
  std::optional<ProcessId> observed;   // the process of the current observation
  std::vector<ProcessId> observations; // every observation made, in order

private:
  std::function<void(std::optional<ProcessId>)> onActivate_;
  std::function<void()> onFocusChange_;
};

// Input activity whose quiet time the test sets.
class FakeInputActivity final : public InputActivity {
public:
  double secondsSinceLastInput() override { return idle; }
  void installNextInputMonitor(std::function<void()> onInput) override {
    onInput_ = std::move(onInput);
    ++installs;
  }
  void removeNextInputMonitor() override { onInput_ = nullptr; }
  bool hasNextInputMonitor() const override { return static_cast<bool>(onInput_); }

  // The user touches the computer: the quiet time starts again and the monitor fires.
  void userInput();

  double idle = 0;
  int installs = 0;

private:
  std::function<void()> onInput_;
};

} // namespace quillon::fake

namespace quillon::fake {

// A full set of fake services for a relay model, with the test's handles to each.
struct FakeRelayServices {
  // The services to hand to the model; `listeners` replaces the fake listener factory when
  // given (the real TLS listener in integration tests).
  RelayServices take(std::unique_ptr<RelayListenerFactory> listeners = nullptr);

  FakeListenerFactory* listeners = nullptr; // null when a real factory was given
  FakeAdvertiser* advertiser = nullptr;
  FakePathMonitor* pathMonitor = nullptr;
  FakeWakeSource* wake = nullptr;
  FakeTrust* trust = nullptr;
  FakeWatcher* watcher = nullptr;
  FakeInserter* inserter = nullptr;
  FakeScheduler* scheduler = nullptr;
  tessel::Bytes key = tessel::Bytes(32, 7);
};

// Makes the process's QCoreApplication once, for tests that need an event loop.
void ensureCoreApplication();

} // namespace quillon::fake
