#include "Quillon/RelayModel/RelayModel.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/LogCapture.h"

namespace quillon {
namespace {

using namespace fake;

std::string stateTrue() {
  return "{\"k\":\"state\",\"ready\":true}\n";
}
std::string stateFalse() {
  return "{\"k\":\"state\",\"ready\":false}\n";
}
std::string ack(int id) {
  return "{\"id\":" + std::to_string(id) + ",\"k\":\"ack\"}\n";
}

class RelayModelTest : public testing::Test {
protected:
  RelayModelTest() : model(std::make_unique<RelayModel>(fakes.take())) {}

  // Sets the watcher's verdict and lets the watcher report it, as a focus change would.
  void becomeReady(bool verdict) {
    watcher->verdict = verdict;
    watcher->check();
  }

  FakeConnection* connectPhone() { return listeners->made.back()->connect(); }

  FakeRelayServices fakes;
  FakeListenerFactory*& listeners = fakes.listeners;
  FakeAdvertiser*& advertiser = fakes.advertiser;
  FakePathMonitor*& pathMonitor = fakes.pathMonitor;
  FakeWakeSource*& wake = fakes.wake;
  FakeTrust*& trust = fakes.trust;
  FakeWatcher*& watcher = fakes.watcher;
  FakeInserter*& inserter = fakes.inserter;
  FakeScheduler*& scheduler = fakes.scheduler;
  std::unique_ptr<RelayModel> model;
};

TEST_F(RelayModelTest, StartsWatcherAndListenerWithTheKeyAndAdvertisesIt) {
  EXPECT_EQ(watcher->starts, 1);
  ASSERT_EQ(listeners->made.size(), 1u);
  EXPECT_EQ(listeners->lastKey, tessel::Bytes(32, 7));
  EXPECT_EQ(listeners->lastIdentity, "pennard-relay");
  const FakeAdvertiser::Advertisement expected{"Studio", "_pennard._tcp",
                                               listeners->made[0]->port()};
  EXPECT_EQ(advertiser->advertisements, std::vector{expected});
  EXPECT_TRUE(model->isListening());
  EXPECT_EQ(model->key(), tessel::Bytes(32, 7));
}

TEST_F(RelayModelTest, HelloIsAnsweredWithReadinessAndChangesArriveUnasked) {
  FakeConnection* phone = connectPhone();
  EXPECT_TRUE(phone->sent.empty()); // nothing until hello or a change
  phone->receive("{\"k\":\"hello\",\"v\":1}\n");
  EXPECT_EQ(phone->sent, std::vector{stateFalse()});

  becomeReady(true);
  EXPECT_EQ(phone->sent, (std::vector{stateFalse(), stateTrue()}));
  becomeReady(true); // same verdict: nothing new
  EXPECT_EQ(phone->sent.size(), 2u);
  EXPECT_TRUE(model->ready());
}

TEST_F(RelayModelTest, TextWhileReadyIsInsertedAcknowledgedAndStamped) {
  becomeReady(true);
  FakeConnection* phone = connectPhone();
  int lastInsertSignals = 0;
  QObject::connect(model.get(), &RelayModel::lastInsertChanged, [&] { ++lastInsertSignals; });

  phone->receive("{\"k\":\"text\",\"id\":1,\"text\":\"こんにちは\",\"sec\":0.4}\n"
                 "{\"k\":\"typed\",\"id\":2,\"text\":\"a\"}\n");
  EXPECT_EQ(inserter->insertedViaAccessibility, (std::vector<std::string>{"こんにちは", "a"}));
  EXPECT_TRUE(inserter->typed.empty());
  EXPECT_EQ(phone->sent, (std::vector{ack(1), ack(2)}));
  EXPECT_EQ(model->lastInsert(), scheduler->now());
  EXPECT_EQ(watcher->lastInsert, scheduler->now());
  EXPECT_EQ(lastInsertSignals, 2);
}

TEST_F(RelayModelTest, TextFallsBackToTypingWhenAccessibilityFails) {
  becomeReady(true);
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
  FakeConnection* phone = connectPhone();
  phone->receive("{\"k\":\"text\",\"id\":4,\"text\":\"x\"}\n");
  EXPECT_EQ(inserter->typed, std::vector<std::string>{"x"});
  EXPECT_EQ(phone->sent, std::vector{ack(4)});
}

TEST_F(RelayModelTest, EmptyTextInsertsNothingButIsStampedAndAcknowledged) {
  becomeReady(true);
  FakeConnection* phone = connectPhone();
  phone->receive("{\"k\":\"text\",\"id\":5,\"text\":\"\"}\n");
  EXPECT_TRUE(inserter->insertedViaAccessibility.empty());
  EXPECT_TRUE(inserter->typed.empty());
  EXPECT_TRUE(model->lastInsert().has_value());
  EXPECT_EQ(phone->sent, std::vector{ack(5)});
}

TEST_F(RelayModelTest, NothingIsCarriedOutOrAnsweredWhileNoFieldIsReady) {
  FakeConnection* phone = connectPhone();
  phone->receive("{\"k\":\"text\",\"id\":1,\"text\":\"a\"}\n"
                 "{\"k\":\"typed\",\"id\":2,\"text\":\"b\"}\n"
                 "{\"k\":\"key\",\"id\":3,\"text\":\"return\"}\n");
  EXPECT_TRUE(inserter->insertedViaAccessibility.empty());
  EXPECT_TRUE(inserter->typed.empty());
  EXPECT_TRUE(inserter->pressed.empty());
  EXPECT_TRUE(phone->sent.empty());
  EXPECT_FALSE(model->lastInsert().has_value());
}

TEST_F(RelayModelTest, ChecksReadinessBeforeEachMessageSoAFreshVerdictCounts) {
  FakeConnection* phone = connectPhone();
  watcher->verdict = true; // the field became ready, but no one has checked yet
  phone->receive("{\"k\":\"text\",\"id\":1,\"text\":\"a\"}\n");
  EXPECT_EQ(phone->sent, (std::vector{stateTrue(), ack(1)}));
}

TEST_F(RelayModelTest, KeysAreAcknowledgedAndOnlyReturnStampsTheInsert) {
  becomeReady(true);
  FakeConnection* phone = connectPhone();
  phone->receive("{\"k\":\"key\",\"id\":1,\"text\":\"left\"}\n");
  EXPECT_EQ(phone->sent, std::vector{ack(1)});
  EXPECT_FALSE(model->lastInsert().has_value());
  EXPECT_EQ(watcher->lastInsert, scheduler->now()); // the watcher counts every key as activity

  scheduler->advance(3);
  phone->receive("{\"k\":\"key\",\"id\":2,\"text\":\"return\"}\n");
  EXPECT_EQ(model->lastInsert(), scheduler->now());

  phone->receive("{\"k\":\"key\",\"id\":3,\"text\":\"escape\"}\n");
  EXPECT_EQ(phone->sent, (std::vector{ack(1), ack(2)}));
  EXPECT_EQ(inserter->pressed, (std::vector<std::string>{"left", "return"}));
}

TEST_F(RelayModelTest, PhonesOwnKindsAndBadLinesAreIgnoredWithoutClosing) {
  becomeReady(true);
  FakeConnection* phone = connectPhone();
  phone->receive("{\"k\":\"state\",\"ready\":false}\n{\"k\":\"ack\",\"id\":1}\n"
                 "{\"k\":\"refuse\",\"id\":1}\nnot json\n\n");
  EXPECT_TRUE(phone->sent.empty());
  EXPECT_FALSE(phone->cancelled);
  EXPECT_EQ(model->connected(), 1);
}

TEST_F(RelayModelTest, ReadinessReachesEveryPhoneAndConnectedFollowsThem) {
  std::vector<int> connectedValues;
  subscribe(model.get(), &RelayModel::connected, &RelayModel::connectedChanged, model.get(),
            [&](int value) { connectedValues.push_back(value); });
  FakeConnection* first = connectPhone();
  FakeConnection* second = connectPhone();
  EXPECT_EQ(model->connected(), 2);

  becomeReady(true);
  EXPECT_EQ(first->sent, std::vector{stateTrue()});
  EXPECT_EQ(second->sent, std::vector{stateTrue()});

  first->endStream(); // the peer, and with it its connection, is gone after this
  EXPECT_EQ(model->connected(), 1);
  becomeReady(false);
  EXPECT_EQ(second->sent, (std::vector{stateTrue(), stateFalse()}));
  EXPECT_EQ(connectedValues, (std::vector{0, 1, 2, 1}));
}

TEST_F(RelayModelTest, ATrustChangeIsPickedUpWithEachVerdict) {
  std::vector<bool> trustedValues;
  subscribe(model.get(), &RelayModel::trusted, &RelayModel::trustedChanged, model.get(),
            [&](bool value) { trustedValues.push_back(value); });
  const int checksBefore = watcher->checks;
  trust->trusted = false;
  watcher->check();
  EXPECT_FALSE(model->trusted());
  EXPECT_EQ(watcher->checks, checksBefore + 2); // the verdict, then the re-check for the change
  model->refreshTrust();                        // no change: no further check
  EXPECT_EQ(watcher->checks, checksBefore + 2);
  EXPECT_EQ(trustedValues, (std::vector{true, false}));
}

TEST_F(RelayModelTest, FirstPathUpdateOnlyRecordsTheSignature) {
  pathMonitor->update("eth0|satisfied");
  scheduler->advance(10);
  EXPECT_EQ(listeners->made.size(), 1u);
}

TEST_F(RelayModelTest, APathChangeRestartsAfterOneSecond) {
  pathMonitor->update("eth0|satisfied");
  pathMonitor->update("eth0|satisfied"); // the same signature again is no change
  scheduler->advance(10);
  EXPECT_EQ(listeners->made.size(), 1u);

  pathMonitor->update("eth0,wlan0|satisfied");
  scheduler->advance(0.99);
  EXPECT_EQ(listeners->made.size(), 1u);
  scheduler->advance(0.01);
  ASSERT_EQ(listeners->made.size(), 2u);
  EXPECT_TRUE(listeners->made[0]->cancelled);
  EXPECT_EQ(advertiser->advertisements.back().port, listeners->made[1]->port());
}

TEST_F(RelayModelTest, TwoChangesWithinASecondRestartOnceAfterTheSecond) {
  pathMonitor->update("a|satisfied");
  pathMonitor->update("b|satisfied");
  scheduler->advance(0.5);
  pathMonitor->update("c|satisfied");
  scheduler->advance(0.99);
  EXPECT_EQ(listeners->made.size(), 1u);
  scheduler->advance(0.01);
  EXPECT_EQ(listeners->made.size(), 2u);
  scheduler->advance(10);
  EXPECT_EQ(listeners->made.size(), 2u);
}

TEST_F(RelayModelTest, AWakeThenAPathChangeRestartOnce) {
  pathMonitor->update("a|satisfied");
  wake->wake();
  scheduler->advance(1.5);
  pathMonitor->update("|unsatisfied");
  scheduler->advance(0.99);
  EXPECT_EQ(listeners->made.size(), 1u); // the wake's restart was replaced
  scheduler->advance(0.01);
  EXPECT_EQ(listeners->made.size(), 2u);
  scheduler->advance(10);
  EXPECT_EQ(listeners->made.size(), 2u);
}

TEST_F(RelayModelTest, ARestartLeavesConnectedPhonesConnected) {
  becomeReady(true);
  FakeConnection* phone = connectPhone();
  wake->wake();
  scheduler->advance(2);
  ASSERT_EQ(listeners->made.size(), 2u);
  EXPECT_FALSE(phone->cancelled);
  EXPECT_EQ(model->connected(), 1);
  phone->receive("{\"k\":\"text\",\"id\":9,\"text\":\"still here\"}\n");
  EXPECT_EQ(phone->sent, std::vector{ack(9)});
}

TEST_F(RelayModelTest, AFailingListenerRestartsAfterTwoSecondsButAReplacedOneIsIgnored) {
  listeners->made[0]->fail();
  scheduler->advance(1.99);
  EXPECT_EQ(listeners->made.size(), 1u);
  scheduler->advance(0.01);
  ASSERT_EQ(listeners->made.size(), 2u);

  listeners->made[0]->fail(); // a late report from the replaced listener
  scheduler->advance(10);
  EXPECT_EQ(listeners->made.size(), 2u);
}

TEST_F(RelayModelTest, AListenerThatCannotStartWaitsForTheNextRestart) {
  listeners->nextStartSucceeds = false;
  wake->wake();
  scheduler->advance(2);
  EXPECT_FALSE(model->isListening());
  EXPECT_EQ(advertiser->withdrawals, 1);

  listeners->nextStartSucceeds = true;
  wake->wake();
  scheduler->advance(2);
  EXPECT_TRUE(model->isListening());
  EXPECT_EQ(advertiser->advertisements.size(), 2u);
}

std::string textLine(int id, const std::string& text) {
  return "{\"k\":\"text\",\"id\":" + std::to_string(id) + ",\"text\":\"" + text + "\"}\n";
}
std::string hello() {
  return "{\"k\":\"hello\",\"v\":1}\n";
}

TEST_F(RelayModelTest, AStormOfTextsFromOnePhoneLeavesRoomForAnother) {
  becomeReady(true);
  FakeConnection* storm = connectPhone();
  FakeConnection* other = connectPhone();
  constexpr int count = 10'000;
  std::string lines;
  std::vector<std::string> acks;
  std::vector<std::string> texts;
  for (int id = 1; id <= count; ++id) {
    lines += textLine(id, "t" + std::to_string(id));
    acks.push_back(ack(id));
    texts.push_back("t" + std::to_string(id));
  }
  storm->receive(lines);
  // A slice is carried out at once; the rest waits for later turns of the loop.
  EXPECT_EQ(storm->sent.size(), RelayModel::messagesPerSlice);

  other->receive(hello());
  scheduler->runDueTasks();
  EXPECT_EQ(other->sent, std::vector{stateTrue()});
  EXPECT_LT(storm->sent.size(), 2 * RelayModel::messagesPerSlice);

  int turns = 0;
  while (scheduler->runDueTasks()) {
    ++turns;
  }
  EXPECT_GE(turns, count / static_cast<int>(RelayModel::messagesPerSlice) - 2);
  EXPECT_EQ(storm->sent, acks); // every text once, in order
  EXPECT_EQ(inserter->insertedViaAccessibility, texts);
}

TEST_F(RelayModelTest, WhileATextIsTypedTextsAndKeysWaitButEveryHelloIsAnsweredAtOnce) {
  becomeReady(true);
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
  inserter->holdTyping = true;
  FakeConnection* typist = connectPhone();
  FakeConnection* other = connectPhone();

  typist->receive(textLine(1, "abc") + hello() + "{\"k\":\"key\",\"id\":3,\"text\":\"return\"}\n");
  other->receive(hello() + textLine(4, "x"));
  scheduler->runDueTasks();
  // Not acknowledged before it is typed; the typist's key waits behind its text, and the other
  // phone's text waits for the keyboard, but both phones' hellos are answered.
  EXPECT_EQ(typist->sent, std::vector{stateTrue()});
  EXPECT_EQ(inserter->typed, std::vector<std::string>{"abc"});
  EXPECT_TRUE(inserter->pressed.empty());
  EXPECT_EQ(other->sent, std::vector{stateTrue()});
  EXPECT_FALSE(model->lastInsert().has_value());

  ASSERT_TRUE(inserter->finishTyping());
  while (scheduler->runDueTasks()) {
  }
  // The typist's key follows its text, then the other phone's text is typed.
  EXPECT_EQ(typist->sent, (std::vector{stateTrue(), ack(1), ack(3)}));
  EXPECT_EQ(inserter->pressed, std::vector<std::string>{"return"});
  EXPECT_EQ(inserter->typed, (std::vector<std::string>{"abc", "x"}));
  EXPECT_TRUE(model->lastInsert().has_value());

  ASSERT_TRUE(inserter->finishTyping());
  while (scheduler->runDueTasks()) {
  }
  EXPECT_EQ(other->sent, (std::vector{stateTrue(), ack(4)}));
}

// A phone that sends texts faster than they are typed still hears the readiness at once, each
// time it asks, while its texts go in one after another.
TEST_F(RelayModelTest, TheTypingPhonesHellosGoAheadOfItsWaitingTexts) {
  becomeReady(true);
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
  inserter->holdTyping = true;
  FakeConnection* typist = connectPhone();
  typist->receive(textLine(1, "a") + textLine(2, "b") + hello());
  scheduler->runDueTasks();
  EXPECT_EQ(typist->sent, std::vector{stateTrue()});

  ASSERT_TRUE(inserter->finishTyping());
  scheduler->runDueTasks();
  becomeReady(false);
  typist->receive(hello());
  scheduler->runDueTasks();
  EXPECT_EQ(typist->sent, (std::vector{stateTrue(), ack(1), stateFalse(), stateFalse()}));
  ASSERT_TRUE(inserter->finishTyping());
  while (scheduler->runDueTasks()) {
  }
  EXPECT_EQ(typist->sent.back(), ack(2));
  EXPECT_EQ(inserter->typed, (std::vector<std::string>{"a", "b"}));
}

// The accessibility route may take its time: the text's phone waits, other phones' hellos are
// answered, and only a text that arrived is acknowledged. One the application did not answer
// for may still arrive, and one the field took only part of is in part there: neither is typed; one
// that accessibility did not put in is typed only while a field is still ready.
TEST_F(RelayModelTest, ATextWaitsForWhatAccessibilityMadeOfIt) {
  using Outcome = Inserter::AccessibilityOutcome;
  const struct {
    const char* name;
    Outcome outcome;
    bool readyBeforeTyping;
    bool typed;
    bool acknowledged;
  } cases[] = {
      {"inserted", Outcome::inserted, true, false, true},
      {"unanswered", Outcome::unanswered, true, false, false},
      {"partly inserted", Outcome::partlyInserted, true, false, false},
      {"not inserted, typed", Outcome::notInserted, true, true, true},
      {"not inserted, the field gone", Outcome::notInserted, false, false, false},
  };
  becomeReady(true);
  inserter->holdAccessibility = true;
  FakeConnection* phone = connectPhone();
  FakeConnection* other = connectPhone();
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    becomeReady(true);
    phone->sent.clear();
    other->sent.clear();
    inserter->typed.clear();
    phone->receive(textLine(++id, "abc") + hello());
    other->receive(hello());
    scheduler->runDueTasks();
    // Both hellos are answered while the text is under way.
    EXPECT_EQ(phone->sent, std::vector{stateTrue()});
    EXPECT_EQ(other->sent, std::vector{stateTrue()});

    inserter->accessibilityOutcome = c.outcome;
    watcher->verdict = c.readyBeforeTyping;
    ASSERT_TRUE(inserter->finishAccessibility());
    while (scheduler->runDueTasks()) {
    }
    EXPECT_EQ(inserter->typed.size(), c.typed ? 1u : 0u);
    EXPECT_EQ(std::count(phone->sent.begin(), phone->sent.end(), ack(id)), c.acknowledged ? 1 : 0);
    EXPECT_EQ(std::count(phone->sent.begin(), phone->sent.end(), stateFalse()),
              c.readyBeforeTyping ? 0 : 1);
  }
}

// An outcome that does not come by the route's deadline (its application left, and nothing
// answers for it) leaves the text unanswered: the phones go on, and one that comes later
// changes nothing.
TEST_F(RelayModelTest, AnOutcomeNotComeByTheDeadlineLeavesTheTextUnanswered) {
  const harness::LogCapture capture;
  becomeReady(true);
  inserter->holdAccessibility = true;
  FakeConnection* phone = connectPhone();
  FakeConnection* other = connectPhone();
  phone->receive(textLine(1, "lost") + hello());
  other->receive(textLine(2, "later"));
  const double deadline = std::chrono::duration<double>(Inserter::accessibilityDeadline).count();
  scheduler->advance(deadline - 0.1);
  // The hello is answered while the text waits; the text itself is not.
  EXPECT_EQ(phone->sent, std::vector{stateTrue()});
  EXPECT_TRUE(other->sent.empty());
  EXPECT_EQ(inserter->accessibilityUnderWay.size(), 1u);

  scheduler->advance(0.2);
  EXPECT_EQ(phone->sent, std::vector{stateTrue()});
  ASSERT_EQ(inserter->accessibilityUnderWay.size(), 2u);
  EXPECT_EQ(inserter->accessibilityUnderWay.back().first, "later");
  const auto texts = capture.lines("quillon.relay");
  EXPECT_EQ(std::count(texts.begin(), texts.end(),
                       "text 1 (4 characters) not typed: the application did not answer in time"),
            1);

  // The late outcome of the first text, then the second's.
  ASSERT_TRUE(inserter->finishAccessibility());
  ASSERT_TRUE(inserter->finishAccessibility());
  EXPECT_EQ(phone->sent, std::vector{stateTrue()});
  EXPECT_EQ(other->sent, std::vector{ack(2)});
  EXPECT_EQ(capture.lines("quillon.relay").size(), texts.size() + 1);
}

// The app is asked to end: the text under way is finished and acknowledged first, whatever its
// route and however long it takes while it moves on, and nothing that waits behind it is begun;
// with nothing under way it ends at once. A text that stops moving on holds it up only for its
// route's bound: through accessibility the insertion's deadline, typed the moment its route gave.
TEST_F(RelayModelTest, AStopFinishesTheTextUnderWayAndBeginsNoOther) {
  using std::chrono::steady_clock;
  constexpr double dueInSeconds = 1.0;
  constexpr double accessibilityDeadline =
      std::chrono::duration<double>(Inserter::accessibilityDeadline).count();
  constexpr double margin = 0.1;
  enum class Course {
    finishes,
    // typed: its route's moment passes with the text moved on, and then it finishes
    movesOnThenFinishes,
    // the route's moment passes without the text moving on
    stops,
  };
  const struct {
    const char* name;
    bool typing; // else through accessibility
    Course course;
  } cases[] = {
      {"through accessibility", false, Course::finishes},
      {"typed", true, Course::finishes},
      {"typed, moving on for longer than a moment", true, Course::movesOnThenFinishes},
      {"through accessibility, never answered", false, Course::stops},
      {"typed, stuck", true, Course::stops},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes = FakeRelayServices();
    model = std::make_unique<RelayModel>(fakes.take());
    becomeReady(true);
    inserter->holdAccessibility = true;
    inserter->holdTyping = true;
    if (c.typing) {
      inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
    }
    FakeConnection* phone = connectPhone();
    FakeConnection* other = connectPhone();
    phone->receive(textLine(1, "under way") + textLine(2, "waiting") +
                   R"({"k":"key","id":3,"text":"return"})"
                   "\n");
    other->receive(textLine(4, "other"));
    if (c.typing) {
      ASSERT_TRUE(inserter->finishAccessibility());
    }
    int ends = 0;
    inserter->typingDue = steady_clock::now() + std::chrono::duration_cast<steady_clock::duration>(
                                                    std::chrono::duration<double>(dueInSeconds));
    model->finishThen([&] { ++ends; });
    EXPECT_EQ(ends, 0);
    const double bound =
        c.typing ? dueInSeconds + RelayModel::typingLateAllowance : accessibilityDeadline;
    switch (c.course) {
    case Course::finishes:
      if (c.typing) {
        ASSERT_TRUE(inserter->finishTyping());
      } else {
        ASSERT_TRUE(inserter->finishAccessibility());
      }
      break;
    case Course::movesOnThenFinishes:
      scheduler->advance(bound - margin);
      *inserter->typingDue += std::chrono::seconds(2);
      scheduler->advance(2 * margin);
      scheduler->advance(bound);
      EXPECT_EQ(ends, 0);
      ASSERT_TRUE(inserter->finishTyping());
      break;
    case Course::stops:
      scheduler->advance(bound - margin);
      EXPECT_EQ(ends, 0);
      scheduler->advance(2 * margin);
      break;
    }
    while (scheduler->runDueTasks()) {
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(phone->sent,
              c.course == Course::stops ? std::vector<std::string>{} : std::vector{ack(1)});
    EXPECT_TRUE(other->sent.empty());
    EXPECT_TRUE(inserter->pressed.empty());
    EXPECT_EQ(inserter->accessibilityUnderWay.size() + inserter->insertedViaAccessibility.size(),
              c.typing ? 0u : 1u);
    EXPECT_EQ(inserter->typed.size(), c.typing ? 1u : 0u);
  }
  // With nothing under way, at once.
  fakes = FakeRelayServices();
  model = std::make_unique<RelayModel>(fakes.take());
  int ends = 0;
  model->finishThen([&] { ++ends; });
  EXPECT_EQ(ends, 1);
}

// A stop that comes while the text is offered to accessibility waits, once the field did not take
// it and it is typed, for the typing as its route bounds it.
TEST_F(RelayModelTest, AStopDuringAnAccessibilityInsertionWaitsForTheTypingThatFollows) {
  using std::chrono::steady_clock;
  becomeReady(true);
  inserter->holdAccessibility = true;
  inserter->holdTyping = true;
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
  inserter->typingDue = steady_clock::now() + std::chrono::seconds(5);
  FakeConnection* phone = connectPhone();
  phone->receive(textLine(1, "under way"));
  int ends = 0;
  model->finishThen([&] { ++ends; });
  ASSERT_TRUE(inserter->finishAccessibility());
  // Longer than the accessibility deadline, within the typing's moment.
  scheduler->advance(std::chrono::duration<double>(Inserter::accessibilityDeadline).count() + 0.5);
  EXPECT_EQ(ends, 0);
  ASSERT_TRUE(inserter->finishTyping());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(phone->sent, std::vector{ack(1)});
}

TEST_F(RelayModelTest, ReadinessIsCheckedWhenAMessageLeavesTheQueue) {
  becomeReady(true);
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
  inserter->holdTyping = true;
  FakeConnection* phone = connectPhone();
  phone->receive(textLine(1, "a") + textLine(2, "b"));

  watcher->verdict = false; // the field goes away while "a" is typed
  ASSERT_TRUE(inserter->finishTyping());
  while (scheduler->runDueTasks()) {
  }
  // The check after "a" tells the phone; "b" finds no field ready and is dropped.
  EXPECT_EQ(phone->sent, (std::vector{stateFalse(), ack(1)}));
  EXPECT_EQ(inserter->typed, std::vector<std::string>{"a"});
  EXPECT_FALSE(inserter->finishTyping());
}

TEST_F(RelayModelTest, ATextThatDidNotArriveAsTypedIsNotAcknowledged) {
  becomeReady(true);
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
  inserter->holdTyping = true;
  FakeConnection* phone = connectPhone();
  phone->receive(textLine(1, "garbled") + hello());
  ASSERT_TRUE(inserter->finishTyping(false));
  while (scheduler->runDueTasks()) {
  }
  EXPECT_EQ(phone->sent, std::vector{stateTrue()});
  EXPECT_TRUE(model->lastInsert().has_value()); // keys were typed all the same
  EXPECT_EQ(watcher->lastInsert, scheduler->now());
}

TEST_F(RelayModelTest, APhoneThatLeavesWhileItsTextIsTypedIsNotAnswered) {
  becomeReady(true);
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
  inserter->holdTyping = true;
  FakeConnection* leaving = connectPhone();
  FakeConnection* staying = connectPhone();
  leaving->receive(textLine(1, "a") + textLine(2, "b"));
  staying->receive(textLine(3, "c"));
  EXPECT_TRUE(leaving->sent.empty());
  leaving->endStream(); // the peer, and with it its connection, is gone after this
  EXPECT_EQ(model->connected(), 1);

  ASSERT_TRUE(inserter->finishTyping());
  while (scheduler->runDueTasks()) {
  }
  ASSERT_TRUE(inserter->finishTyping());
  // The leaving phone's waiting text went with it; the other phone's text is typed.
  EXPECT_EQ(inserter->typed, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(staying->sent, std::vector{ack(3)});
}

TEST_F(RelayModelTest, APhoneWithTooMuchWaitingIsNotReadUntilItCatchesUp) {
  becomeReady(true);
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
  inserter->holdTyping = true;
  FakeConnection* phone = connectPhone();
  phone->receive(textLine(1, "first"));
  const std::string big(std::size_t{60} * 1024, 'x');
  int id = 2;
  while (!phone->readingPaused && id < 100) {
    phone->receive(textLine(id++, big));
  }
  EXPECT_TRUE(phone->readingPaused);
  EXPECT_LE(static_cast<std::size_t>(id - 2) * big.size(), Peer::maxWaitingBytes + big.size());

  inserter->holdTyping = false;
  ASSERT_TRUE(inserter->finishTyping());
  while (scheduler->runDueTasks()) {
  }
  EXPECT_FALSE(phone->readingPaused);
  EXPECT_EQ(phone->sent.size(), static_cast<std::size_t>(id - 1));
}

TEST(RelayModelWithoutKey, NeitherListensNorAdvertises) {
  FakeRelayServices fakes;
  auto services = fakes.take();
  services.loadKey = [] { return std::optional<tessel::Bytes>(); };
  RelayModel model(std::move(services));
  EXPECT_TRUE(model.key().empty());
  EXPECT_FALSE(model.isListening());
  EXPECT_TRUE(fakes.listeners->made.empty());
  EXPECT_TRUE(fakes.advertiser->advertisements.empty());
}

TEST_F(RelayModelTest, LogsPhonesTextsKeysAndAccessibilityButNeverWhatATextSays) {
  const harness::LogCapture capture;
  FakeConnection* phone = connectPhone();
  phone->receive(R"({"k":"text","id":1,"text":"secret one"})"
                 "\n");
  becomeReady(true);
  phone->receive(R"({"k":"text","id":2,"text":"秘密の二"})"
                 "\n");
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::notInserted;
  phone->receive(R"({"k":"text","id":3,"text":"👍🏽 three"})"
                 "\n");
  inserter->holdTyping = true;
  phone->receive(R"({"k":"typed","id":4,"text":"four"})"
                 "\n");
  inserter->finishTyping(false);
  inserter->accessibilityOutcome = Inserter::AccessibilityOutcome::unanswered;
  phone->receive(R"({"k":"text","id":7,"text":"seven"})"
                 "\n");
  phone->receive(R"({"k":"key","id":5,"text":"return"})"
                 "\n"
                 R"({"k":"key","id":6,"text":"my password"})"
                 "\n");
  trust->change(false);
  model->refreshTrust();
  phone->endStream();
  listeners->nextStartSucceeds = false;
  wake->wake();
  scheduler->advance(RelayModel::wakeRestartDelay);

  const std::vector<std::string> expected = {
      "phone connected from 192.0.2.7:50123",
      "text 1 (10 characters) not typed: no field is ready",
      "text 2 (4 characters) typed through accessibility",
      "text 3 (7 characters) typed as synthetic keys",
      "text 4 (4 characters) not typed: the synthetic keys were refused or did not arrive as sent",
      "text 7 (5 characters) not typed: the application did not answer in time",
      "key 5 (return) pressed",
      "key 6 (unknown) not pressed: no such key",
      "accessibility switched off",
      "phone at 192.0.2.7:50123 left",
      std::string("relay not listening: the listener could not start; it is tried again when the "
                  "network changes or the computer wakes"),
  };
  EXPECT_EQ(capture.lines("quillon.relay"), expected);
}

} // namespace
} // namespace quillon
