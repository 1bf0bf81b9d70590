// The relay app end to end on a private X desktop (Xvfb, session bus, AT-SPI): the steps of
// RelayEndToEnd.h, once through accessibility and once through XTest typing. The user is the
// X server's own mouse, which XTest's devices do not stand in for.

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>

#include "Quillon/platform/linux/AtspiSupport.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/fixtures/RelayEndToEnd.h"

namespace quillon {
namespace {

using fake::waitFor;
using harness::DesktopSession;
using harness::Route;

class X11Desktop final : public harness::EndToEndDesktop {
public:
  std::string whyNot() const override {
    return session_.available() ? std::string() : "no private desktop: " + session_.whyNot();
  }
  std::unique_ptr<QProcess> launch(const QString& program,
                                   const QStringList& arguments) const override {
    return session_.launch(program, arguments);
  }
  bool userActs() override { return session_.userActs(); }
  // XTest typing waits before it rebinds a keycode that a client may not have read yet.
  bool typingOutlastsAHello() const override { return true; }

private:
  DesktopSession& session_ = DesktopSession::shared();
};

class EndToEndTest : public harness::RelayEndToEndTest {
protected:
  harness::EndToEndDesktop& desktop() override { return desktop_; }

  X11Desktop desktop_;
};

TEST_P(EndToEndTest, EveryCharacterArrivesOnceAndReadinessFollowsTheDesktop) {
  everyCharacterArrivesOnceAndReadinessFollowsTheDesktop();
}

INSTANTIATE_TEST_SUITE_P(Routes, EndToEndTest, testing::Values(Route::accessibility, Route::typing),
                         [](const testing::TestParamInfo<Route>& info) {
                           return info.param == Route::accessibility ? "Accessibility"
                                                                     : "XTestTyping";
                         });

// Applications that are slow on the accessibility bus, reached through the app's own adapters:
// a text arrives once or not at all and only an arrived one is acknowledged, a field is ready
// again as soon as its application answers, and the phones wait for a busy application at most
// one query's bound at a time.
class SlowApplicationTest : public EndToEndTest {
protected:
  static constexpr int slowEditMs = 600;
  static constexpr int busyOnceMs = 500;
  // After an application answers again, its field is ready within this time.
  static constexpr int readyAgainWithinMs = 2000;
  // The longest the app may keep a phone waiting because of an application that does not
  // answer: one call's bound, with room for a loaded machine.
  static constexpr auto longestWait = atspi::callTimeout + std::chrono::milliseconds(250);

  // The user is at the computer and the phone has heard that the line edit is ready.
  void SetUp() override {
    EndToEndTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
      return;
    }
    ASSERT_TRUE(desktop().userActs());
    phone_ = std::make_unique<fake::OpenSslClient>(port_, fake::PskOffer{key_});
    phone_->sendLine(R"({"k":"hello","v":1})");
    ASSERT_TRUE(phone_->waitForOutput(stateTrue)) << app_->errors().toStdString();
  }

  // Sends a command to the fields window and waits for its answer.
  void command(const QByteArray& line, const QByteArray& answer) {
    window_->clearOutput();
    window_->send(line);
    ASSERT_TRUE(window_->waitForOutput(answer + "\n"));
  }

  static std::string ack(int id) { return "{\"id\":" + std::to_string(id) + ",\"k\":\"ack\"}"; }

  static constexpr const char* stateTrue = R"({"k":"state","ready":true})";
  static constexpr const char* stateFalse = R"({"k":"state","ready":false})";
  std::unique_ptr<fake::OpenSslClient> phone_;
};

TEST_P(SlowApplicationTest, ATextAnApplicationIsSlowToApplyArrivesOnceAndIsAcknowledged) {
  ASSERT_NO_FATAL_FAILURE(command("slow " + QByteArray::number(slowEditMs), "slow"));
  phone_->sendLine(R"({"k":"text","id":1,"text":"abc"})");
  ASSERT_TRUE(phone_->waitForOutput(ack(1))) << app_->errors().toStdString();
  ASSERT_TRUE(fieldsComeToHold("abc", ""));
  // A selection is deleted first, which the application is as slow to apply.
  ASSERT_NO_FATAL_FAILURE(command("select line 1 2", "selected line"));
  phone_->sendLine(R"({"k":"text","id":2,"text":"XY"})");
  ASSERT_TRUE(phone_->waitForOutput(ack(2))) << app_->errors().toStdString();
  ASSERT_NO_FATAL_FAILURE(command("slow 0", "slow"));
  EXPECT_TRUE(fieldsComeToHold("aXYc", ""));
  EXPECT_EQ(app_->errors().count("typed through accessibility"), 2) << app_->errors().toStdString();
  EXPECT_FALSE(app_->errors().contains("synthetic keys")) << app_->errors().toStdString();
}

TEST_P(SlowApplicationTest, AFieldIsReadyAgainAsSoonAsItsApplicationAnswers) {
  // A text comes while the application is busy: it cannot be told whether a field is ready.
  ASSERT_NO_FATAL_FAILURE(command("busy " + QByteArray::number(busyOnceMs), "busy"));
  QElapsedTimer sinceBusy;
  sinceBusy.start();
  phone_->sendLine(R"({"k":"text","id":1,"text":"lost"})");
  ASSERT_TRUE(phone_->waitForOutput(stateFalse)) << app_->errors().toStdString();
  // The user stays in the field, doing nothing: the field is ready again all the same.
  ASSERT_TRUE(phone_->waitForOutput(std::string(stateFalse) + "\n" + stateTrue));
  EXPECT_LT(sinceBusy.elapsed(), busyOnceMs + readyAgainWithinMs);
  waitFor([] { return false; }, 3000);
  phone_->sendLine(R"({"k":"text","id":2,"text":"typed"})");
  ASSERT_TRUE(phone_->waitForOutput(ack(2))) << app_->errors().toStdString();
  EXPECT_TRUE(fieldsComeToHold("typed", ""));
  EXPECT_FALSE(phone_->output().contains(QByteArray::fromStdString(ack(1))));
}

TEST_P(SlowApplicationTest, PhonesWaitForABusyApplicationAtMostOneCallsBound) {
  fake::OpenSslClient second(port_, fake::PskOffer{key_});
  second.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(second.waitForOutput(stateTrue));
  ASSERT_NO_FATAL_FAILURE(command("busy 3000", "busy"));
  // Texts to the busy application, each a message that asks it; the other phone's hellos
  // meanwhile show how long the app's loop is held.
  std::chrono::milliseconds longest{0};
  for (int id = 1; id <= 3; ++id) {
    phone_->sendLine(R"({"k":"text","id":)" + std::to_string(id) + R"(,"text":"x"})");
    for (int hello = 0; hello < 3; ++hello) {
      const auto answers = second.output().count("\"state\"");
      const auto sent = std::chrono::steady_clock::now();
      second.sendLine(R"({"k":"hello","v":1})");
      ASSERT_TRUE(waitFor([&] { return second.output().count("\"state\"") > answers; }));
      longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - sent));
    }
  }
  std::printf("longest wait of a hello beside a busy application: %lld ms\n",
              static_cast<long long>(longest.count()));
  EXPECT_LT(longest, longestWait);
  EXPECT_FALSE(phone_->output().contains("\"ack\""));
}

INSTANTIATE_TEST_SUITE_P(Routes, SlowApplicationTest, testing::Values(Route::accessibility),
                         [](const testing::TestParamInfo<Route>&) { return "Accessibility"; });

// A field that takes only part of a text (a line edit with a maximum length) has changed: the
// phone gets no acknowledgement, and the text is not typed again, which could double the part
// that arrived. The log says so with counts only.
class LimitedFieldTest : public SlowApplicationTest {};

TEST_P(LimitedFieldTest, ATextAFieldTookOnlyPartOfIsNeitherAcknowledgedNorTypedAgain) {
  ASSERT_NO_FATAL_FAILURE(command("maxlength line 6", "maxlength line"));
  phone_->sendLine(R"({"k":"text","id":1,"text":"hello"})");
  ASSERT_TRUE(phone_->waitForOutput(ack(1))) << app_->errors().toStdString();
  phone_->sendLine(R"({"k":"text","id":2,"text":"WXYZ"})");
  // The answer to a hello sent after it shows that the text has been handled.
  phone_->sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(waitFor([&] { return phone_->output().count("\"state\"") >= 2; }));
  EXPECT_FALSE(phone_->output().contains(QByteArray::fromStdString(ack(2))));
  EXPECT_TRUE(fieldsComeToHold("helloW", ""));
  const QByteArray log = app_->errors();
  EXPECT_TRUE(log.contains("text 2 (4 characters) not typed again")) << log.toStdString();
  EXPECT_FALSE(log.contains("synthetic keys")) << log.toStdString();
  EXPECT_FALSE(log.contains("WXYZ")) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, LimitedFieldTest, testing::Values(Route::accessibility),
                         [](const testing::TestParamInfo<Route>&) { return "Accessibility"; });

} // namespace
} // namespace quillon
