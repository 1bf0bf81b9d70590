/*
 * In-memory platform services that a test drives by hand and inspects afterwards. Calls made
 * through the interfaces are recorded or have their callbacks stored, and the test fires those
 * callbacks later with calls such as connect(), finishTyping() or advance().
 * FakeRelayServices::take() builds the set and gives ownership away, keeping raw pointers that are
 * valid only while the returned services live. Callbacks may call back into a fake, so queued work
 * is taken out of its container before it runs.
 */
#include "Quillon/testing/Fakes.h"

#include <QCoreApplication>
#include <algorithm>

#include "TesselCore/relay/KeyNames.h"

namespace quillon::fake {

// Ids count up and the map is ordered by id, so walking it gives scheduling order. A negative
// delay counts as zero: with the clock at 1000, a delay of -5 is due at 1000 and one of 2.5 at
// 1002.5.
Scheduler::TaskId FakeScheduler::schedule(double delaySeconds, std::function<void()> task) {
  const TaskId id = nextId_++;
  tasks_.emplace(id, Task{now_ + std::max(0.0, delaySeconds), std::move(task)});
  return id;
}

void FakeScheduler::cancel(TaskId task) {
  // A task that has run or been cancelled is no longer in the map, and erasing its id does
  // nothing.
  tasks_.erase(task);
}

// Searches the whole map again after each task, because a task may add or erase entries. From
// 1000, advance(10) runs a task due at 1003, then one which that task schedules 4 seconds ahead at
// 1007, and leaves the clock at 1010. A task that keeps rescheduling itself with no delay would
// keep this loop from ending.
void FakeScheduler::advance(double seconds) {
  const tessel::Moment end = now_ + seconds;
  for (;;) {
    // The earliest due task, ties in scheduling order; tasks may schedule or cancel others.
    auto next = tasks_.end();
    for (auto task = tasks_.begin(); task != tasks_.end(); ++task) {
      // The strict comparison keeps the first task found when due times are equal, which is the
      // one with the lowest id.
      if (task->second.due <= end &&
          (next == tasks_.end() || task->second.due < next->second.due)) {
        next = task;
      }
    }
    if (next == tasks_.end()) {
      break;
    }
    // The clock stands at the task's due time while it runs, so delays it schedules count from
    // there.
    now_ = std::max(now_, next->second.due);
    auto run = std::move(next->second.run);
    tasks_.erase(next);
    run();
  }
  now_ = end;
}

bool FakeScheduler::runDueTasks() {
  // The ids are collected before anything runs, so a task scheduled meanwhile waits for the next
  // call even with no delay. They run in id order, not by due time.
  std::vector<TaskId> due;
  for (const auto& [id, task] : tasks_) {
    if (task.due <= now_) {
      due.push_back(id);
    }
  }
  for (const TaskId id : due) {
    // An earlier task may have cancelled this one.
    if (const auto task = tasks_.find(id); task != tasks_.end()) {
      auto run = std::move(task->second.run);
      tasks_.erase(task);
      run();
    }
  }
  return !due.empty();
}

void FakeConnection::start(std::function<void(Receipt)> onReceive, std::function<void()> onEnded) {
  started = true;
  onReceive_ = std::move(onReceive);
  onEnded_ = std::move(onEnded);
}

void FakeConnection::cancel() {
  // The flag is set before the callback, so a nested cancel() returns at once and onEnded_ is
  // called no more than once from here.
  if (!cancelled) {
    cancelled = true;
    if (onEnded_) {
      onEnded_();
    }
  }
}

bool FakeListener::start(std::function<void(std::unique_ptr<RelayConnection>)> onConnection,
                         std::function<void()> onFailed) {
  if (!startSucceeds) {
    return false;
  }
  // The counter is shared by all listeners in the process, so successive starts get 50000, 50001
  // and so on, and a restart shows as a new port. A refused start uses up no number.
  static std::uint16_t nextPort = 50000;
  port_ = nextPort++;
  onConnection_ = std::move(onConnection);
  onFailed_ = std::move(onFailed);
  return true;
}

FakeConnection* FakeListener::connect() {
  auto connection = std::make_unique<FakeConnection>();
  // Taken before ownership moves to the callback; the pointer dangles once the receiver destroys
  // the connection.
  FakeConnection* raw = connection.get();
  onConnection_(std::move(connection));
  return raw;
}

namespace {

// The model's handle to a listener that the factory keeps.
class ListenerHandle final : public RelayListener {
public:
  explicit ListenerHandle(std::shared_ptr<FakeListener> listener)
      : listener_(std::move(listener)) {}
  bool start(std::function<void(std::unique_ptr<RelayConnection>)> onConnection,
             std::function<void()> onFailed) override {
    return listener_->start(std::move(onConnection), std::move(onFailed));
  }
  std::uint16_t port() const override { return listener_->port(); }
  void cancel() override { listener_->cancel(); }

private:
  std::shared_ptr<FakeListener> listener_;
};

} // namespace

std::unique_ptr<RelayListener> FakeListenerFactory::make(const tessel::Bytes& key,
                                                         std::string_view identity) {
  lastKey = key;
  lastIdentity = identity;
  auto listener = std::make_shared<FakeListener>();
  // Copied at creation, so a later change to nextStartSucceeds affects only listeners made after
  // it.
  listener->startSucceeds = nextStartSucceeds;
  made.push_back(listener);
  return std::make_unique<ListenerHandle>(std::move(listener));
}

void FakeWatcher::check() {
  ++checks;
  // Reports the verdict at each check, whether or not it differs from the last one.
  if (onChange) {
    onChange(verdict);
  }
}

void FakeInserter::insertViaAccessibility(std::string_view text, AccessibilityDone done) {
  // Queued even when nothing is held, so both cases go through finishAccessibility(), which
  // answers the oldest entry.
  accessibilityUnderWay.emplace_back(text, std::move(done));
  if (!holdAccessibility) {
    finishAccessibility();
  }
}

bool FakeInserter::finishAccessibility() {
  if (accessibilityUnderWay.empty()) {
    return false;
  }
  // The entry leaves the queue before done runs, since done may start another insertion and change
  // the vector. The outcome is read only now, so a test can still set it while the insertion is
  // held.
  auto [text, done] = std::move(accessibilityUnderWay.front());
  accessibilityUnderWay.erase(accessibilityUnderWay.begin());
  if (accessibilityOutcome == AccessibilityOutcome::inserted && record) {
    insertedViaAccessibility.push_back(text);
  }
  done(accessibilityOutcome);
  return true;
}

void FakeInserter::typeText(std::string_view text, TypingDone done) {
  // Recorded when typing begins, so the text stays listed even if finishTyping(false) ends it.
  typed.emplace_back(text);
  if (holdTyping) {
    typingUnderWay.push_back(std::move(done));
  } else {
    done(true);
  }
}

std::optional<std::chrono::steady_clock::time_point> FakeInserter::typingDueBy() const {
  return typingUnderWay.empty() ? std::nullopt : typingDue;
}

bool FakeInserter::finishTyping(bool typedAsSent) {
  if (typingUnderWay.empty()) {
    return false;
  }
  TypingDone done = std::move(typingUnderWay.front());
  typingUnderWay.erase(typingUnderWay.begin());
  done(typedAsSent);
  return true;
}

bool FakeInserter::pressKey(std::string_view name) {
  if (!tessel::MacRelay::isKeyName(name)) {
    return false;
  }
  pressed.emplace_back(name);
  return true;
}

} // namespace quillon::fake

namespace quillon::fake {

bool FakeAccessibility::observeFocus(ProcessId process, std::function<void()> onFocusChange) {
  // A refused observation leaves any earlier one and its callback in place.
  if (observationFails) {
    return false;
  }
  observed = process;
  observations.push_back(process);
  onFocusChange_ = std::move(onFocusChange);
  return true;
}

void FakeAccessibility::stopObservingFocus() {
  observed.reset();
  onFocusChange_ = nullptr;
}

void FakeAccessibility::activate(std::optional<ProcessId> process) {
  frontmost = process;
  if (onActivate_) {
    onActivate_(process);
  }
}

void FakeAccessibility::focusChanged() {
  if (onFocusChange_) {
    onFocusChange_();
  }
}

void FakeInputActivity::userInput() {
  idle = 0;
  // The callback is moved out and the member cleared before the call, so hasNextInputMonitor() is
  // already false inside it and a monitor it installs is kept for the next input.
  if (auto onInput = std::move(onInput_)) {
    onInput_ = nullptr;
    onInput();
  }
}

namespace {

template <class T> std::unique_ptr<T> makeOwned(T*& handle) {
  auto owned = std::make_unique<T>();
  handle = owned.get();
  return owned;
}

} // namespace

RelayServices FakeRelayServices::take(std::unique_ptr<RelayListenerFactory> realListeners) {
  RelayServices services;
  // With a real factory the listeners handle is not assigned, so there is no fake factory for the
  // test to drive.
  if (realListeners) {
    services.listeners = std::move(realListeners);
  } else {
    services.listeners = makeOwned(listeners);
  }
  services.advertiser = makeOwned(advertiser);
  services.pathMonitor = makeOwned(pathMonitor);
  services.wakeSource = makeOwned(wake);
  services.trust = makeOwned(trust);
  services.watcher = makeOwned(watcher);
  services.inserter = makeOwned(inserter);
  services.scheduler = makeOwned(scheduler);
  // Captures a copy of the key, so changing the member after take() does not alter what loadKey
  // returns.
  services.loadKey = [key = key] { return std::optional(key); };
  services.peerName = "Studio";
  return services;
}

void ensureCoreApplication() {
  if (QCoreApplication::instance() == nullptr) {
    // QCoreApplication keeps references to argc and argv, so they must live as long as the
    // application does.
    static int argc = 1;
    static char name[] = "quillon-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
  }
}

} // namespace quillon::fake
