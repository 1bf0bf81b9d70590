#pragma once
// What every InputActivity adapter promises of its next-input monitor, as one typed test suite
// that each adapter's tests instantiate, in namespace quillon, with an environment of their own:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(X11, InputActivityContract, X11Environment);
//
// An environment is default-constructible and gives:
//   std::string whyNot()                      empty when the adapter's source can run here
//   std::unique_ptr<InputActivity> make()     the adapter on that source
//   void beforeInstalling(InputActivity&)     what the source needs before a monitor waits for
//                                             input (the compositor: a seat gone idle)
//   void afterInstalling(InputActivity&)      until the monitor is in place at the source
//   void userInput()                          input as the user makes it
//   void settle(InputActivity&)               long enough for a wrong call to show

#include <memory>

#include <gtest/gtest.h>

#include "Quillon/platform/InputActivity.h"
#include "Quillon/testing/TlsClients.h"

namespace quillon {

template <typename Environment> class InputActivityContract : public ::testing::Test {
protected:
  void SetUp() override {
    if (const auto whyNot = environment_.whyNot(); !whyNot.empty()) {
      GTEST_SKIP() << whyNot;
    }
    activity_ = environment_.make();
    ASSERT_NE(activity_, nullptr);
  }

  Environment environment_;
  // After the environment, so that it goes first.
  std::unique_ptr<InputActivity> activity_;
};

TYPED_TEST_SUITE_P(InputActivityContract);

TYPED_TEST_P(InputActivityContract, MonitorFiresOnceAtTheNextUserInputAndIsGoneThen) {
  InputActivity& activity = *this->activity_;
  auto& environment = this->environment_;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    environment.beforeInstalling(activity);
    int calls = 0;
    activity.installNextInputMonitor([&] { ++calls; });
    ASSERT_TRUE(activity.hasNextInputMonitor());
    environment.afterInstalling(activity);
    EXPECT_EQ(calls, 0) << "no input yet";

    environment.userInput();
    ASSERT_TRUE(fake::waitFor([&] { return calls > 0; }));
    EXPECT_FALSE(activity.hasNextInputMonitor());

    // Gone after firing: more input calls nothing.
    environment.userInput();
    environment.settle(activity);
    EXPECT_EQ(calls, 1);
  }
}

TYPED_TEST_P(InputActivityContract, RemovedOrReplacedMonitorIsNotCalled) {
  InputActivity& activity = *this->activity_;
  auto& environment = this->environment_;
  environment.beforeInstalling(activity);
  int removedCalls = 0;
  activity.installNextInputMonitor([&] { ++removedCalls; });
  environment.afterInstalling(activity);
  activity.removeNextInputMonitor();
  EXPECT_FALSE(activity.hasNextInputMonitor());
  environment.userInput();
  environment.settle(activity);

  environment.beforeInstalling(activity);
  int replacedCalls = 0;
  int currentCalls = 0;
  activity.installNextInputMonitor([&] { ++replacedCalls; });
  activity.installNextInputMonitor([&] { ++currentCalls; });
  EXPECT_TRUE(activity.hasNextInputMonitor());
  environment.afterInstalling(activity);
  environment.userInput();
  ASSERT_TRUE(fake::waitFor([&] { return currentCalls > 0; }));
  environment.settle(activity);
  EXPECT_EQ(removedCalls, 0);
  EXPECT_EQ(replacedCalls, 0);
  EXPECT_EQ(currentCalls, 1);
}

REGISTER_TYPED_TEST_SUITE_P(InputActivityContract, MonitorFiresOnceAtTheNextUserInputAndIsGoneThen,
                            RemovedOrReplacedMonitorIsNotCalled);

} // namespace quillon
