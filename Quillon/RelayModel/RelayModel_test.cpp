#include "Quillon/RelayModel/RelayModel.h"

#include <gtest/gtest.h>

#include "Quillon/testing/Fakes.h"

namespace quillon {
namespace {

using namespace fake;
using tessel::MacRelay::Message;

const std::string stateTrue = "{\"k\":\"state\",\"ready\":true}\n";
const std::string stateFalse = "{\"k\":\"state\",\"ready\":false}\n";
std::string ack(int id) { return "{\"id\":" + std::to_string(id) + ",\"k\":\"ack\"}\n"; }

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
  EXPECT_EQ(phone->sent, std::vector{stateFalse});

  becomeReady(true);
  EXPECT_EQ(phone->sent, (std::vector{stateFalse, stateTrue}));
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
  inserter->accessibilityWorks = false;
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
  EXPECT_EQ(phone->sent, (std::vector{stateTrue, ack(1)}));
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
  EXPECT_EQ(first->sent, std::vector{stateTrue});
  EXPECT_EQ(second->sent, std::vector{stateTrue});

  first->endStream(); // the peer, and with it its connection, is gone after this
  EXPECT_EQ(model->connected(), 1);
  becomeReady(false);
  EXPECT_EQ(second->sent, (std::vector{stateTrue, stateFalse}));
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

} // namespace
} // namespace quillon
