/*
 * Runs the watcher on fakes for trust, time, focus and input, and records the verdict of each
 * check. The tests set the quiet time by hand and advance the scheduler separately, so a changed
 * quiet time has no effect until a timer, an event or a direct call causes a check. With the
 * default limit of 120 s, an idle time of 5 s stands for an active user and 600 s for an absent
 * one. Together they cover the verdict itself, its logged reason, the timer and monitor that
 * follow it, and the clean-up at the end.
 */
#include "Quillon/ReadyWatcher/ReadyWatcher.h"

#include <gtest/gtest.h>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/LogCapture.h"

namespace quillon {
namespace {

using namespace fake;

// Settable through accessibility, so it counts as ready even when nothing can be typed.
const FocusedElement textField{"AXTextField", true};

class ReadyWatcherTest : public testing::Test {
protected:
  ReadyWatcherTest() {
    auto accessibilityOwned = std::make_unique<FakeAccessibility>();
    auto inputOwned = std::make_unique<FakeInputActivity>();
    // The watcher takes ownership of both fakes; these plain pointers let the tests steer them and
    // are valid only while the watcher exists.
    accessibility = accessibilityOwned.get();
    input = inputOwned.get();
    accessibility->frontmost = 100;
    accessibility->focused = textField;
    watcher = std::make_unique<ReadyWatcher>(trust, scheduler, std::move(accessibilityOwned),
                                             std::move(inputOwned));
    // onChange is called for every check, so the length of the list is also the number of checks
    // made.
    watcher->onChange = [this](bool verdict) { verdicts.push_back(verdict); };
  }

  // Declared before the watcher and so destroyed after it, as the watcher keeps references to both
  // and cancels its timer in its destructor.
  FakeTrust trust;
  FakeScheduler scheduler;
  FakeAccessibility* accessibility = nullptr;
  FakeInputActivity* input = nullptr;
  std::unique_ptr<ReadyWatcher> watcher;
  std::vector<bool> verdicts;
};

// Each row is judged twice, first with an active user and then long past the limit. The button is
// the odd row: it is never ready, yet the monitor is armed at 600 s, because that step asks only
// for a known role. An element without a role arms nothing, even with a settable value.
TEST_F(ReadyWatcherTest, JudgesTheFocusedElement) {
  const struct {
    const char* name;
    bool trusted;
    std::optional<FocusedElement> focused;
    bool ready;
    bool monitorWhenExpired; // whether expiry would arm the wake monitor
  } cases[] = {
      {"text field", true, textField, true, true},
      {"text area whose value is not settable", true, FocusedElement{"AXTextArea", false}, true,
       true},
      {"another role with a settable value", true, FocusedElement{"AXCell", true}, true, true},
      {"another role", true, FocusedElement{"AXButton", false}, false, true},
      {"no role", true, FocusedElement{std::nullopt, true}, false, false},
      {"no focused element", true, std::nullopt, false, false},
      {"untrusted", false, textField, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trust.trusted = c.trusted;
    accessibility->focused = c.focused;
    input->idle = 5;
    watcher->check();
    EXPECT_EQ(verdicts.back(), c.ready);
    // A timer exists exactly while the verdict is ready, since only readiness can expire.
    EXPECT_EQ(watcher->hasIdleTimer(), c.ready);
    EXPECT_FALSE(watcher->hasWakeMonitor());

    input->idle = 600;
    watcher->check();
    EXPECT_FALSE(verdicts.back());
    EXPECT_FALSE(watcher->hasIdleTimer());
    EXPECT_EQ(watcher->hasWakeMonitor(), c.monitorWhenExpired);
    // An unready check does not take the monitor away, so without this it would still be there for
    // the next row.
    watcher->removeWakeMonitor();
  }
}

TEST_F(ReadyWatcherTest, WithoutTypingOnlyAFieldTheAccessibilityLayerCanSetIsReady) {
  bool canType = false;
  watcher->canType = [&] { return canType; };
  const struct {
    const char* name = nullptr;
    FocusedElement focused;
    bool canType = false;
    bool ready = false;
  } cases[] = {
      {"settable text field, no typing", textField, false, true},
      {"text area that is not settable, no typing", FocusedElement{"AXTextArea", false}, false,
       false},
      {"text area that is not settable, typing", FocusedElement{"AXTextArea", false}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The watcher's callback reads this variable by reference, so each row changes its answer
    // without replacing the callback.
    canType = c.canType;
    accessibility->focused = c.focused;
    input->idle = 5;
    watcher->check();
    EXPECT_EQ(verdicts.back(), c.ready);
    EXPECT_EQ(watcher->hasIdleTimer(), c.ready);

    // Input would not make a field ready that cannot take text: no monitor waits for it.
    input->idle = 600;
    watcher->check();
    EXPECT_EQ(watcher->hasWakeMonitor(), c.ready);
    // Keeps a monitor armed by this row from being counted in the next.
    watcher->removeWakeMonitor();
  }
}

// Each new verdict or new reason is logged once, in words: the role, not what the field holds.
TEST_F(ReadyWatcherTest, LogsWhyWhenTheVerdictOrItsReasonChanges) {
  bool canType = true;
  watcher->canType = [&] { return canType; };
  // The order of the rows matters, because a line is logged only when it differs from the one
  // before. Going from 600 s to 700 s logs nothing: the message names the limit and not the
  // measured time, so the text stays the same.
  const struct {
    const char* name = nullptr;
    bool trusted = true;
    std::optional<FocusedElement> focused;
    bool canType = true;
    double idle = 5;
    const char* logged = nullptr; // none when the verdict and its reason stay the same
  } cases[] = {
      {"text field", true, textField, true, 5, "ready: the focused AXTextField takes text"},
      {"the same again", true, textField, true, 5, nullptr},
      {"not settable", true, FocusedElement{"AXTextArea", false}, true, 5,
       "ready: the focused AXTextArea takes text, though not through accessibility"},
      {"untrusted", false, textField, true, 5, "not ready: accessibility is off"},
      {"no focus", true, std::nullopt, true, 5, "not ready: no window answers"},
      {"no role", true, FocusedElement{std::nullopt, true}, true, 5,
       "not ready: the focused element tells no role"},
      {"a button", true, FocusedElement{"AXPushButton", false}, true, 5,
       "not ready: the focused element has the role AXPushButton, which takes no text"},
      {"no keyboard", true, FocusedElement{"AXTextField", false}, false, 5,
       "not ready: the focused AXTextField cannot be set through accessibility, and no keyboard "
       "types"},
      {"quiet", true, textField, true, 600,
       "not ready: the computer has been quiet for longer than 120 s"},
      {"quieter", true, textField, true, 700, nullptr},
      {"quiet time unknown", true, textField, true, InputActivity::unknownIdleSeconds,
       "not ready: the computer's quiet time is unknown"},
  };
  accessibility->whyNone = "no window answers";
  const harness::LogCapture capture;
  // The capture keeps all lines, so this is the running total expected so far.
  std::size_t logged = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trust.trusted = c.trusted;
    accessibility->focused = c.focused;
    canType = c.canType;
    input->idle = c.idle;
    watcher->check();
    const auto lines = capture.lines("quillon.relay");
    if (c.logged == nullptr) {
      EXPECT_EQ(lines.size(), logged);
    } else {
      // Exactly one line more than before; an assertion, because lines.back() needs at least one
      // line.
      ASSERT_EQ(lines.size(), ++logged);
      EXPECT_EQ(lines.back(), c.logged);
    }
  }
}

TEST_F(ReadyWatcherTest, RechecksWhenReadinessWouldExpireButNotSoonerThanOneSecond) {
  // 100 s idle leaves 20 s of readiness, so the timer is due at 20 s: not yet after 19.98 s, and
  // then after 0.02 s more.
  input->idle = 100;
  watcher->check();
  ASSERT_TRUE(verdicts.back());
  input->idle = 119.99;
  scheduler.advance(19.98);
  EXPECT_EQ(verdicts.size(), 1u);
  input->idle = 120;
  scheduler.advance(0.02);
  ASSERT_EQ(verdicts.size(), 2u);
  EXPECT_FALSE(verdicts.back());
  EXPECT_TRUE(watcher->hasWakeMonitor());

  verdicts.clear();
  input->idle = 119.5; // ready for half a second more, but the timer waits the full second
  // Being ready again also removes the monitor left by the expiry above.
  watcher->check();
  ASSERT_EQ(verdicts, std::vector{true});
  // The limit has been passed by now, but no check runs until the full second is over, so the last
  // verdict stands.
  input->idle = 119.5 + 0.99;
  scheduler.advance(0.99);
  EXPECT_EQ(verdicts.size(), 1u);
  // At 1 s the timer fires and the second check is recorded.
  input->idle = 120.5;
  scheduler.advance(0.01);
  EXPECT_EQ(verdicts.size(), 2u);
}

TEST_F(ReadyWatcherTest, ExactlyTheLimitIsTooQuietAndArmsTheWakeMonitorOnce) {
  input->idle = 120;
  watcher->check();
  // The second check finds the monitor already armed, hence one installation for two verdicts.
  watcher->check();
  EXPECT_EQ(verdicts, (std::vector{false, false})); // every check reports, changed or not
  EXPECT_TRUE(watcher->hasWakeMonitor());
  EXPECT_EQ(input->installs, 1);

  // The input fires the monitor, which is removed before the new check; that check finds an active
  // user, so no monitor takes its place.
  input->userInput();
  EXPECT_EQ(verdicts.back(), true);
  EXPECT_FALSE(watcher->hasWakeMonitor());
}

TEST_F(ReadyWatcherTest, ARecentInsertionCountsAsActivity) {
  input->idle = 600; // the user has not touched the computer for ten minutes
  // The smaller of 600 s and 10 s counts, which leaves 120 - 10 = 110 s of readiness.
  watcher->setLastInsert(scheduler.now() - 10);
  watcher->check();
  EXPECT_TRUE(verdicts.back());
  // Readiness now lasts until 120 s after the insertion.
  input->idle = 700;
  // Nothing at 109.9 s. At 110 s the insertion is 120 s old and the user has been quiet for 700 s,
  // so the smaller value has just reached the limit.
  scheduler.advance(109.9);
  EXPECT_EQ(verdicts.size(), 1u);
  scheduler.advance(0.1);
  EXPECT_EQ(verdicts, (std::vector{true, false}));
}

TEST_F(ReadyWatcherTest, FollowsTheFrontApplicationWithOneObserverAtATime) {
  watcher->start();
  // start() observes the process already in front and checks once, without waiting for a switch.
  EXPECT_EQ(accessibility->observations, std::vector{100});
  EXPECT_EQ(verdicts.size(), 1u);

  accessibility->activate(200);
  EXPECT_EQ(accessibility->observations, (std::vector{100, 200}));
  EXPECT_EQ(accessibility->observed, 200);
  EXPECT_EQ(verdicts.size(), 2u);

  accessibility->activate(200); // the same process again: no second observer, one more check
  // An absent process leaves the observation as it is but still causes a check, which brings the
  // total to four.
  accessibility->activate(std::nullopt);
  EXPECT_EQ(accessibility->observations, (std::vector{100, 200}));
  EXPECT_EQ(verdicts.size(), 4u);

  accessibility->focused = std::nullopt;
  // A focus change within the observed process leads to a check without any application switch.
  accessibility->focusChanged();
  EXPECT_EQ(verdicts.back(), false);
}

TEST_F(ReadyWatcherTest, AFailedObservationWaitsForTheNextProcess) {
  accessibility->observationFails = true;
  watcher->start();
  // The process is remembered although observing it failed, which is why activating 100 again does
  // nothing and only 300 starts a new observation.
  EXPECT_EQ(watcher->observedProcess(), 100);
  EXPECT_FALSE(accessibility->observed.has_value());
  accessibility->observationFails = false;
  accessibility->activate(100); // already the observed process: nothing new
  EXPECT_FALSE(accessibility->observed.has_value());
  accessibility->activate(300);
  EXPECT_EQ(accessibility->observed, 300);
}

TEST_F(ReadyWatcherTest, NothingRunsAfterTheWatcherIsGone) {
  input->idle = 5;
  watcher->start();
  // start() armed the timer; this quiet check replaces it with the monitor, so the watcher is
  // destroyed while waiting for input.
  input->idle = 600;
  watcher->check();
  ASSERT_TRUE(watcher->hasWakeMonitor());
  watcher.reset();
  // Neither the earlier checks nor the destructor may leave a task behind in the scheduler.
  EXPECT_EQ(scheduler.pendingTasks(), 0u);
}

// Passes a limit of 3 s to the constructor. The first check is ready and its timer is due within 3
// s; by then the idle time equals the limit, which is already too quiet.
TEST(ReadyWatcherLimit, AShortenedLimitExpiresSooner) {
  FakeTrust trust;
  FakeScheduler scheduler;
  auto accessibility = std::make_unique<FakeAccessibility>();
  accessibility->focused = textField;
  auto input = std::make_unique<FakeInputActivity>();
  FakeInputActivity* inputHandle = input.get();
  ReadyWatcher watcher(trust, scheduler, std::move(accessibility), std::move(input), 3.0);
  std::vector<bool> verdicts;
  watcher.onChange = [&](bool verdict) { verdicts.push_back(verdict); };
  // A direct check needs no start(), so no process has to be observed here.
  watcher.check();
  inputHandle->idle = 3;
  scheduler.advance(3);
  EXPECT_EQ(verdicts, (std::vector{true, false}));
}

} // namespace
} // namespace quillon
