// The relay app end to end on a private X desktop (Xvfb, session bus, AT-SPI): the steps of
// RelayEndToEnd.h, once through accessibility and once through XTest typing. The user is the
// X server's own mouse, which XTest's devices do not stand in for.

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "Quillon/platform/linux/AtspiSupport.h"
#include "Quillon/platform/linux/AtspiTextInsertion.h"
#include "Quillon/platform/linux/DesktopInserter.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/X11InputSource.h"
#include "Quillon/testing/fixtures/RelayEndToEnd.h"
#include "TesselCore/base/Scalars.h"

namespace quillon {
namespace {

using fake::waitFor;
using harness::Child;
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
  // answer or answers late: one call's bound, as the README promises, and room for a loaded
  // two-core machine under the sanitizers, where a single hello has waited up to 1.4 s beyond the
  // bound. An application held for good, as the busy one of 3 s, would hold a hello longer.
  static constexpr auto longestWait = atspi::callTimeout + std::chrono::milliseconds(2000);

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

  // Sends a text and waits for its acknowledgement: how long that took, absent when none came.
  std::optional<qint64> acknowledgedAfter(int id, const std::string& text) {
    QElapsedTimer sinceSent;
    sinceSent.start();
    phone_->sendLine(R"({"k":"text","id":)" + std::to_string(id) + R"(,"text":")" + text + "\"}");
    if (!phone_->waitForOutput(ack(id))) {
      return std::nullopt;
    }
    return sinceSent.elapsed();
  }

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

// Busy spells one after another, each starting as a text comes: after each, once the
// application answers, its field is ready again within the same time, with no input from the
// user. (The checks of an application that lags were once held off longer after each spell.)
TEST_P(SlowApplicationTest, AFieldIsReadyAgainAfterEachOfManyBusySpells) {
  constexpr int spells = 6;
  constexpr int busyMs = 600;
  constexpr int pauseMs = 400;
  const auto count = [&](const char* line) { return phone_->output().count(line); };
  std::string readyAfter;
  for (int spell = 1; spell <= spells; ++spell) {
    SCOPED_TRACE(spell);
    // The user is at the computer all along: the field would not be ready otherwise.
    ASSERT_TRUE(desktop().userActs());
    const auto falseBefore = count(stateFalse);
    const auto trueBefore = count(stateTrue);
    ASSERT_NO_FATAL_FAILURE(command("busy " + QByteArray::number(busyMs), "busy"));
    QElapsedTimer sinceBusy;
    sinceBusy.start();
    phone_->sendLine(R"({"k":"text","id":)" + std::to_string(spell) + R"(,"text":"lost"})");
    ASSERT_TRUE(waitFor([&] { return count(stateFalse) > falseBefore; }))
        << app_->errors().toStdString();
    ASSERT_TRUE(
        waitFor([&] { return count(stateTrue) > trueBefore; }, busyMs + 2 * readyAgainWithinMs))
        << readyAfter << app_->errors().toStdString();
    const auto afterAnswering = sinceBusy.elapsed() - busyMs;
    readyAfter += " " + std::to_string(afterAnswering);
    EXPECT_LT(afterAnswering, readyAgainWithinMs);
    waitFor([] { return false; }, pauseMs);
  }
  std::printf("ready again after each busy spell (ms):%s\n", readyAfter.c_str());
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

// An application that leaves during an insertion, or right after its field took the text: over
// GTK's direct connection nothing ever answers the edit, through the bus's daemon an error does.
// Either way the text ends unanswered by its deadline, and every phone is served: the phone's
// hello is answered, and another phone's text goes into the field that has the focus next.
TEST_P(SlowApplicationTest, AnApplicationThatLeavesDuringAnInsertionHoldsUpNoPhone) {
  constexpr int slowForMs = 3000;
  // How long after the application left the phones are served again, with room for a loaded
  // machine: the insertion's deadline is 3.05 s after its first edit.
  constexpr int servedWithinMs = 5500;
  const struct {
    const char* name;
    const char* program;
    QByteArray setUp;
    bool killed; // else it leaves by itself after the edit
  } cases[] = {
      {"GTK, killed while it applies the edit", QUILLON_GTK_FIELDS_WINDOW,
       "slow " + QByteArray::number(slowForMs) + " say", true},
      {"GTK, leaves right after the edit", QUILLON_GTK_FIELDS_WINDOW, "leave-after-edit", false},
      {"Qt, killed while it applies the edit", QUILLON_FIELDS_WINDOW,
       "slow " + QByteArray::number(slowForMs) + " say", true},
  };
  fake::OpenSslClient second(port_, fake::PskOffer{key_});
  second.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(second.waitForOutput(stateTrue));
  const auto count = [](const fake::OpenSslClient& client, const char* line) {
    return client.output().count(line);
  };
  std::string typedSoFar;
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The phone hears that no field is ready, then that the new window's entry is.
    const auto falseBefore = count(*phone_, stateFalse);
    ASSERT_NO_FATAL_FAILURE(command("focus button", "focused button"));
    ASSERT_TRUE(waitFor([&] { return count(*phone_, stateFalse) > falseBefore; }));
    const auto trueBefore = count(*phone_, stateTrue);
    Child leaving(desktop().launch(c.program));
    ASSERT_TRUE(leaving.waitForOutput("ready\n", Child::startTimeoutMs));
    ASSERT_TRUE(waitFor([&] { return count(*phone_, stateTrue) > trueBefore; }));
    leaving.send(c.setUp);
    ASSERT_TRUE(leaving.waitForOutput(c.setUp.split(' ').front() + "\n"));

    const int lost = ++id;
    phone_->sendLine(R"({"k":"text","id":)" + std::to_string(lost) + R"(,"text":"lost"})");
    if (c.killed) {
      ASSERT_TRUE(leaving.waitForOutput("editing\n")) << app_->errors().toStdString();
      leaving.kill();
    } else {
      ASSERT_TRUE(leaving.waitForExit());
    }
    QElapsedTimer sinceLeft;
    sinceLeft.start();

    // The phone that sent the text is answered.
    const auto states = phone_->output().count("\"state\"");
    phone_->sendLine(R"({"k":"hello","v":1})");
    ASSERT_TRUE(
        waitFor([&] { return phone_->output().count("\"state\"") > states; }, servedWithinMs))
        << app_->errors().toStdString();
    // The other phone's text goes into the fields window, now in front again.
    ASSERT_NO_FATAL_FAILURE(command("focus line", "focused line"));
    ASSERT_TRUE(waitFor([&] { return fields()["focus"].toString() == "line"; }));
    const int typed = ++id;
    const std::string text = "t" + std::to_string(typed);
    second.sendLine(R"({"k":"text","id":)" + std::to_string(typed) + R"(,"text":")" + text +
                    R"("})");
    ASSERT_TRUE(second.waitForOutput(ack(typed), servedWithinMs)) << app_->errors().toStdString();
    EXPECT_LT(sinceLeft.elapsed(), servedWithinMs);
    typedSoFar += text;
    EXPECT_TRUE(fieldsComeToHold(typedSoFar, ""));
    EXPECT_FALSE(phone_->output().contains(QByteArray::fromStdString(ack(lost))));
    EXPECT_TRUE(app_->errors().contains(
        QByteArray::fromStdString("text " + std::to_string(lost) +
                                  " (4 characters) not typed: the application did not answer")))
        << app_->errors().toStdString();
  }
}

// Applications that answer every call late hold up the loop for one bound at most in all, and
// a phone's hello, sent every tenth of a second beside another phone's texts, waits no longer: a
// GTK application whose loop keeps stalling answers mostly within the bound, and a Qt or GTK one
// that holds each call just under the time a slow answer takes answers every query of a text
// late.
// Three things made the hello wait longer: libatspi's wait on a direct connection started again
// whenever a message came, queries that each came just under the bound added up, and so did
// answers each too quick to count as slow.
TEST_P(SlowApplicationTest, PhonesWaitForAnApplicationThatAnswersLateAtMostOneCallsBound) {
  constexpr auto lagging = std::chrono::seconds(4);
  constexpr auto helloEvery = std::chrono::milliseconds(100);
  // The longest wait varies with the machine's load and is printed: on a quiet machine about one
  // bound (0.24 to 0.37 s), on a loaded one up to 0.97 s and once 1.68 s beside the lagging GTK
  // window, a single hello of two dozen. Nine in ten hellos waited 0.26 s at most. Queries that
  // add up bound after bound hold the loop for seconds at a time, so that most hellos wait: at
  // most one in ten may wait longer than a bound and half a second.
  constexpr auto mostWaitAtMost = atspi::callTimeout + std::chrono::milliseconds(500);
  const struct {
    const char* what;
    const char* program; // null: the fields window of every test
    QByteArray setUp;
    QByteArray end;
  } cases[] = {
      {"a GTK application that keeps lagging", QUILLON_GTK_FIELDS_WINDOW, "lag 150 270 5", "lag 0"},
      {"a Qt application that answers every call just under a slow answer's time", nullptr,
       "hold-calls 60 99", "hold-calls 0 0"},
      {"a GTK application that answers every call just under a slow answer's time",
       QUILLON_GTK_FIELDS_WINDOW, "hold-calls 60 99", "hold-calls 0 0"},
  };
  fake::OpenSslClient second(port_, fake::PskOffer{key_});
  second.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(second.waitForOutput(stateTrue));
  const auto states = [](const fake::OpenSslClient& client) {
    return client.output().count("\"state\"");
  };
  const auto sinceMs = [](std::chrono::steady_clock::time_point then) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 then);
  };
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The user is at the computer: the field would not be ready otherwise.
    ASSERT_TRUE(desktop().userActs());
    std::unique_ptr<Child> launched;
    if (c.program != nullptr) {
      launched = std::make_unique<Child>(desktop().launch(c.program));
      ASSERT_TRUE(launched->waitForOutput("ready\n", Child::startTimeoutMs));
    }
    Child& window = launched ? *launched : *window_;
    if (!launched) {
      // The window that was launched before took the focus from it.
      window.clearOutput();
      window.send("focus line");
      ASSERT_TRUE(window.waitForOutput("focused line\n"));
    }
    window.clearOutput();
    window.send(c.setUp);
    ASSERT_TRUE(window.waitForOutput(c.setUp.split(' ').front() + "\n"));

    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::chrono::milliseconds> acknowledged;
    auto textAnswered = states(*phone_);
    auto textSent = std::chrono::steady_clock::now();
    auto acks = phone_->output().count("\"ack\"");
    // The first phone sends its next text once the one before has been carried out (the hello
    // after it is answered then), acknowledged or not.
    const auto followTexts = [&] {
      if (phone_->output().count("\"ack\"") > acks) {
        acks = phone_->output().count("\"ack\"");
        acknowledged.push_back(sinceMs(textSent));
      }
      if (states(*phone_) >= textAnswered) {
        textSent = std::chrono::steady_clock::now();
        phone_->sendLine(R"({"k":"text","id":)" + std::to_string(++id) + R"(,"text":"ab"})");
        phone_->sendLine(R"({"k":"hello","v":1})");
        textAnswered = states(*phone_) + 1;
      }
    };
    const int firstText = id + 1;
    const auto until = std::chrono::steady_clock::now() + lagging;
    while (std::chrono::steady_clock::now() < until) {
      const auto answers = states(second);
      const auto sent = std::chrono::steady_clock::now();
      second.sendLine(R"({"k":"hello","v":1})");
      ASSERT_TRUE(waitFor([&] {
        followTexts();
        return states(second) > answers;
      }));
      waits.push_back(sinceMs(sent));
      waitFor([&] {
        followTexts();
        return sinceMs(sent) >= helloEvery;
      });
    }
    window.clearOutput();
    window.send(c.end);
    ASSERT_TRUE(window.waitForOutput(c.end.split(' ').front() + "\n"));
    std::sort(waits.begin(), waits.end());
    std::sort(acknowledged.begin(), acknowledged.end());
    const auto percentile90 = waits[waits.size() * 9 / 10];
    std::printf("hellos beside %s: %zu, 90th percentile %lld ms, longest %lld ms; texts sent "
                "%d, acknowledged %zu, median after %lld ms\n",
                c.what, waits.size(), static_cast<long long>(percentile90.count()),
                static_cast<long long>(waits.back().count()), id - firstText + 1,
                acknowledged.size(),
                static_cast<long long>(
                    acknowledged.empty() ? -1 : acknowledged[acknowledged.size() / 2].count()));
    EXPECT_LT(percentile90, mostWaitAtMost) << app_->errors().toStdString();
    EXPECT_LT(waits.back(), longestWait) << app_->errors().toStdString();
  }
}

// The app is stopped (SIGTERM) while an application is slow to take a text, once the edit has
// begun: that text is finished and acknowledged before the app ends, with status 0, and the text
// sent after it is not begun.
TEST_P(SlowApplicationTest, AStopDuringAnInsertionFinishesAndAcknowledgesItFirst) {
  ASSERT_NO_FATAL_FAILURE(command("slow " + QByteArray::number(slowEditMs) + " say", "slow"));
  const std::string text(200, 'q');
  phone_->sendLine(R"({"k":"text","id":1,"text":")" + text + R"("})");
  phone_->sendLine(R"({"k":"text","id":2,"text":"never"})");
  ASSERT_TRUE(window_->waitForOutput("editing\n")) << app_->errors().toStdString();
  app_->terminate();
  ASSERT_TRUE(app_->waitForExit()) << app_->errors().toStdString();
  EXPECT_EQ(app_->exitCode(), 0) << app_->errors().toStdString();
  EXPECT_TRUE(phone_->waitForOutput(ack(1))) << app_->errors().toStdString();
  EXPECT_FALSE(phone_->output().contains(QByteArray::fromStdString(ack(2))));
  ASSERT_NO_FATAL_FAILURE(command("slow 0", "slow"));
  EXPECT_TRUE(fieldsComeToHold(text, ""));
}

INSTANTIATE_TEST_SUITE_P(Routes, SlowApplicationTest, testing::Values(Route::accessibility),
                         [](const testing::TestParamInfo<Route>&) { return "Accessibility"; });

// A phone's texts and named keys reach the field in the order it sent them, whether each waits
// for the answer to the one before or all come at once, and on either route: a key goes through
// the display server, a text through accessibility, and the text must not overtake a key the
// field has not handled yet.
class OrderTest : public SlowApplicationTest {
protected:
  // A step of a sequence: a text, or a key written as "<name>".
  static std::string line(int id, const std::string& step) {
    if (step.starts_with('<')) {
      return R"({"k":"key","id":)" + std::to_string(id) + R"(,"text":")" +
             step.substr(1, step.size() - 2) + R"("})";
    }
    return R"({"k":"text","id":)" + std::to_string(id) + R"(,"text":")" + step + R"("})";
  }

  // Lines and their Returns, as a phone sends a text of several lines.
  static std::vector<std::string> lines(int count) {
    std::vector<std::string> steps;
    for (int index = 0; index < count; ++index) {
      steps.push_back("line" + std::to_string(index) + " 日本語テキスト😀 abc");
      steps.emplace_back("<return>");
    }
    return steps;
  }
  static std::string linesShown(int count) {
    std::string shown;
    for (int index = 0; index < count; ++index) {
      shown += "line" + std::to_string(index) + " 日本語テキスト😀 abc\n";
    }
    return shown;
  }
};

TEST_P(OrderTest, KeysAndTextsReachTheFieldInTheOrderSent) {
  constexpr int pairs = 10;
  // Short stalls, now and then: enough to hold up the window's handling of keys, and few enough
  // that the window stays within what an application may hold the app up (it is not set aside).
  constexpr int stallMs = 20;
  constexpr int stallPeriodMs = 5 * stallMs;
  const struct {
    const char* name;
    std::vector<std::string> steps;
    std::string shown;
  } cases[] = {
      {"a line break between texts", {"first", "<return>", "second"}, "first\nsecond"},
      {"moves between texts", {"ab", "<left>", "X", "<right>", "Y"}, "aXbY"},
      {"keys in a row",
       {"abc", "<delete>", "<delete>", "Z", "<return>", "<return>", "end"},
       "aZ\n\nend"},
      {"a move across a line break",
       {"日本語😀", "<return>", "x", "<left>", "<left>", "y"},
       "日本語😀y\nx"},
      {"lines", lines(pairs), linesShown(pairs)},
  };
  const struct {
    const char* name;
    bool atOnce;
    bool stalling; // the window stalls for stallMs in every stallPeriodMs
  } modes[] = {
      {"one at a time", false, false},
      {"all at once", true, false},
      {"all at once, the window stalling", true, true},
  };
  // The Qt window, then, where fields take text through accessibility, the GTK one: it answers
  // over a connection of its own, and handles keys and calls in another order.
  std::unique_ptr<Child> gtk;
  std::vector<std::pair<const char*, Child*>> windows = {{"Qt", window_.get()}};
  if (GetParam() == Route::accessibility) {
    const auto falseBefore = phone_->output().count(stateFalse);
    ASSERT_NO_FATAL_FAILURE(command("focus button", "focused button"));
    ASSERT_TRUE(waitFor([&] { return phone_->output().count(stateFalse) > falseBefore; }));
    gtk = std::make_unique<Child>(desktop().launch(QUILLON_GTK_FIELDS_WINDOW));
    ASSERT_TRUE(gtk->waitForOutput("ready\n", Child::startTimeoutMs));
    windows.emplace_back("GTK", gtk.get());
  }
  int id = 0;
  for (const auto& entry : windows) {
    const char* windowName = entry.first;
    Child* window = entry.second;
    const auto run = [window](const QByteArray& line, const QByteArray& answer) {
      window->clearOutput();
      window->send(line);
      return window->waitForOutput(answer + "\n");
    };
    const auto area = [window] {
      window->clearOutput();
      window->send("dump");
      window->waitForOutput("}\n");
      const QByteArray dump = window->output().trimmed();
      return QJsonDocument::fromJson(dump.mid(dump.lastIndexOf('\n') + 1))
          .object()["area"]
          .toString()
          .toStdString();
    };
    const bool isQt = window == window_.get();
    for (const auto& mode : modes) {
      const QByteArray stall = mode.stalling ? QByteArray::number(stallMs) : "0";
      const QByteArray period = QByteArray::number(stallPeriodMs);
      ASSERT_TRUE(
          run(isQt ? "lag " + stall + " " + period : "lag " + stall + " " + stall + " " + period,
              "lag"));
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(windowName) + ", " + c.name + ", " + mode.name);
        ASSERT_TRUE(run("set area \"\"", "set area"));
        ASSERT_TRUE(run("focus area", "focused area"));
        const int first = id + 1;
        for (const std::string& step : c.steps) {
          phone_->sendLine(line(++id, step));
          if (!mode.atOnce) {
            ASSERT_TRUE(phone_->waitForOutput(ack(id))) << app_->errors().toStdString();
          }
        }
        ASSERT_TRUE(phone_->waitForOutput(ack(id))) << app_->errors().toStdString();
        std::string shown;
        EXPECT_TRUE(waitFor([&] { return (shown = area()) == c.shown; })) << shown;
        for (int sent = first; sent <= id; ++sent) {
          EXPECT_EQ(phone_->output().count(QByteArray::fromStdString(ack(sent))), 1) << sent;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, OrderTest, testing::Values(Route::accessibility, Route::typing),
                         [](const testing::TestParamInfo<Route>& info) {
                           return info.param == Route::accessibility ? "Accessibility"
                                                                     : "XTestTyping";
                         });

// A password field whose application answers an insertion at once and shows it a little later:
// its length is read again for as long as a readable field's text, so each text arrives once,
// through accessibility, and is acknowledged.
class LatePasswordTest : public SlowApplicationTest {};

TEST_P(LatePasswordTest, APasswordFieldThatShowsInsertionsLateGetsEachTextOnce) {
  const auto count = [&](const char* line) { return phone_->output().count(line); };
  const auto falseBefore = count(stateFalse);
  ASSERT_NO_FATAL_FAILURE(command("focus button", "focused button"));
  ASSERT_TRUE(waitFor([&] { return count(stateFalse) > falseBefore; }));
  const auto trueBefore = count(stateTrue);
  Child late(desktop().launch(QUILLON_FIELDS_WINDOW, {"--late-password"}));
  ASSERT_TRUE(late.waitForOutput("ready\n", Child::startTimeoutMs)) << late.errors().toStdString();
  ASSERT_TRUE(waitFor([&] { return count(stateTrue) > trueBefore; }))
      << app_->errors().toStdString();

  const std::vector<std::string> texts = {"pa55Word", "x!", "日本😀", "pa55Word"};
  std::string shown;
  int id = 0;
  for (const std::string& text : texts) {
    phone_->sendLine(R"({"k":"text","id":)" + std::to_string(++id) + R"(,"text":")" + text +
                     R"("})");
    ASSERT_TRUE(phone_->waitForOutput(ack(id))) << app_->errors().toStdString();
    shown += text;
  }
  QJsonObject last;
  EXPECT_TRUE(waitFor([&] {
    late.clearOutput();
    late.send("dump");
    if (!late.waitForOutput("}\n")) {
      return false;
    }
    last = QJsonDocument::fromJson(late.output().trimmed()).object();
    return last["line"].toString().toStdString() == shown;
  })) << last["line"].toString().toStdString();
  EXPECT_EQ(app_->errors().count("typed through accessibility"), 4) << app_->errors().toStdString();
  EXPECT_FALSE(app_->errors().contains("synthetic keys")) << app_->errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, LatePasswordTest, testing::Values(Route::accessibility),
                         [](const testing::TestParamInfo<Route>&) { return "Accessibility"; });

// An application started after the app, whose window became active without the app hearing of it
// (as gedit's does: its accessible objects come after its activation). The focus it takes makes
// its field ready at once.
class LateApplicationTest : public EndToEndTest {
protected:
  // How soon after the window has the focus the phone hears that its field is ready: a second,
  // with room for a loaded machine.
  static constexpr int readyWithinMs = 1000 + 1500;
};

TEST_P(LateApplicationTest, AnApplicationStartedAfterTheAppIsReadyAsSoonAsItTakesTheFocus) {
  const std::string stateTrue = R"({"k":"state","ready":true})";
  // No field is ready, and the window the app knows goes: the desktop has no front application.
  window_->send("focus button");
  ASSERT_TRUE(window_->waitForOutput("focused button"));
  ASSERT_TRUE(desktop().userActs());
  fake::OpenSslClient phone(port_, fake::PskOffer{key_});
  phone.sendLine(R"({"k":"hello","v":1})");
  ASSERT_TRUE(phone.waitForOutput(R"({"k":"state","ready":false})"))
      << app_->errors().toStdString();
  window_.reset();

  harness::Child late(desktop().launch(QUILLON_FIELDS_WINDOW, {"--unheard-activation"}));
  ASSERT_TRUE(late.waitForOutput("ready", harness::Child::startTimeoutMs))
      << late.errors().toStdString();
  QElapsedTimer sinceFocus;
  sinceFocus.start();
  ASSERT_TRUE(phone.waitForOutput(stateTrue)) << app_->errors().toStdString();
  std::printf("ready %lld ms after the late window had the focus\n",
              static_cast<long long>(sinceFocus.elapsed()));
  EXPECT_LT(sinceFocus.elapsed(), readyWithinMs);

  phone.sendLine(R"({"k":"text","id":1,"text":"late"})");
  ASSERT_TRUE(phone.waitForOutput(R"({"id":1,"k":"ack"})")) << app_->errors().toStdString();
  late.clearOutput();
  late.send("dump");
  ASSERT_TRUE(late.waitForOutput("}\n"));
  EXPECT_TRUE(late.output().contains(R"("line":"late")")) << late.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, LateApplicationTest, testing::Values(Route::accessibility),
                         [](const testing::TestParamInfo<Route>&) { return "Accessibility"; });

// A field that shows its text and reports its insertions on the accessibility bus but offers no
// editable text, as a browser's: every text goes as keys, on more distinct characters than the
// X server has spare keycodes, so keycodes are rebound as the field confirms their characters.
class ReportedTypingTest : public SlowApplicationTest {
protected:
  static constexpr std::size_t distinctCharacters = 150;
  static constexpr std::size_t textLength = 300;
  // Each character twice: first all in order, then in a stride that mixes them.
  static constexpr std::size_t stride = 7;
  static constexpr char32_t firstKanji = 0x4E00;
  // The longest a text may take into a window that keeps up: the phone waits 2 s, a loaded
  // machine under the sanitizers may take twice as long and more, and rebinding a keycode only a
  // safe interval after its last press took over 7 s for such a text.
  static constexpr qint64 keepingUpWithinMs = 6000;
  // The window stalls for this long in each period while it is typed into.
  static constexpr int stallMs = 150;
  static constexpr int stallPeriodMs = 300;

  static std::string longText(std::size_t length = textLength,
                              std::size_t distinct = distinctCharacters) {
    std::vector<char32_t> text;
    for (std::size_t index = 0; index < length; ++index) {
      const std::size_t character = index < distinct ? index : (index * stride) % distinct;
      text.push_back(static_cast<char32_t>(firstKanji + character));
    }
    return tessel::fromScalars(text);
  }

  // The app is asked to stop while a long text is typed into the window as it lags, which takes
  // longer than the key route's single waits: the text is finished, exact, and acknowledged
  // before the app ends with status 0, and the text sent after it is not begun.
  void aStopLetsALongTypedTextFinish(int signal) {
    constexpr std::size_t stoppedTextLength = 600;
    constexpr std::size_t stoppedTextDistinct = 300;
    constexpr int stopAfterMs = 200;
    const std::string text = longText(stoppedTextLength, stoppedTextDistinct);
    ASSERT_NO_FATAL_FAILURE(command("set line \"\"", "set line"));
    ASSERT_NO_FATAL_FAILURE(command(
        "lag " + QByteArray::number(stallMs) + " " + QByteArray::number(stallPeriodMs), "lag"));
    QElapsedTimer sinceStopped;
    phone_->sendLine(R"({"k":"text","id":1,"text":")" + text + R"("})");
    phone_->sendLine(R"({"k":"text","id":2,"text":"never"})");
    waitFor([] { return false; }, stopAfterMs);
    sinceStopped.start();
    app_->signal(signal);
    ASSERT_TRUE(app_->waitForExit(handledWithinMs)) << app_->errors().toStdString();
    std::printf("%zu characters, %zu distinct, into a window that stalls half the time: the app "
                "ended %lld ms after the stop\n",
                stoppedTextLength, stoppedTextDistinct,
                static_cast<long long>(sinceStopped.elapsed()));
    EXPECT_EQ(app_->exitCode(), 0) << app_->errors().toStdString();
    EXPECT_TRUE(phone_->waitForOutput(ack(1))) << app_->errors().toStdString();
    EXPECT_FALSE(phone_->output().contains(QByteArray::fromStdString(ack(2))));
    ASSERT_NO_FATAL_FAILURE(command("lag 0 0", "lag"));
    EXPECT_TRUE(fieldsComeToHold(text, ""));
  }

  // The longest the app may take over a long text under lag.
  static constexpr int handledWithinMs = 60'000;
};

TEST_P(ReportedTypingTest, ALongTextIsTypedExactlyAndAcknowledgedOnceAlsoWhileTheWindowLags) {
  const std::string text = longText();
  const struct {
    const char* what;
    int stall;
  } cases[] = {{"a window that keeps up", 0}, {"a window that stalls half the time", stallMs}};
  int id = 0;
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    ASSERT_NO_FATAL_FAILURE(command("set line \"\"", "set line"));
    ASSERT_NO_FATAL_FAILURE(command("lag " + QByteArray::number(testCase.stall) + " " +
                                        QByteArray::number(stallPeriodMs),
                                    "lag"));
    const std::optional<qint64> acknowledged = acknowledgedAfter(++id, text);
    ASSERT_TRUE(acknowledged) << app_->errors().toStdString();
    const qint64 elapsed = *acknowledged;
    std::printf("%zu characters, %zu distinct, into %s: acknowledged after %lld ms\n", textLength,
                distinctCharacters, testCase.what, static_cast<long long>(elapsed));
    if (testCase.stall == 0) {
      EXPECT_LT(elapsed, keepingUpWithinMs);
    }
    ASSERT_NO_FATAL_FAILURE(command("lag 0 0", "lag"));
    EXPECT_TRUE(fieldsComeToHold(text, ""));
    EXPECT_EQ(phone_->output().count(QByteArray::fromStdString(ack(id))), 1);
  }
  EXPECT_EQ(app_->errors().count("typed as synthetic keys"), 2) << app_->errors().toStdString();
}

// The user holds Shift down or has Caps Lock on while texts are typed: each arrives as sent,
// Latin letters of either case and kana with more distinct characters than the spare keycodes
// carry at once, and the user's keyboard is as the user left it.
TEST_P(ReportedTypingTest, TextsArriveAsSentWhateverTheUserHoldsDownOrLocks) {
  harness::InputSource user(DesktopSession::shared().display());
  ASSERT_TRUE(user.hasUserDevices());
  constexpr std::size_t kanaLength = 70;
  constexpr std::size_t distinctKana = 50;
  constexpr char32_t firstKana = 0x3042;
  std::vector<char32_t> kana;
  for (std::size_t index = 0; index < kanaLength; ++index) {
    kana.push_back(firstKana + (index < distinctKana ? index : (index * stride) % distinctKana));
  }
  const std::string texts[] = {"Hello, World! ~quillon_42 [x] {Y}", tessel::fromScalars(kana)};
  int id = 0;
  for (const auto& state : harness::InputSource::keyboardStates) {
    SCOPED_TRACE(state.what);
    ASSERT_TRUE(user.enter(state));
    const harness::InputSource::Modifiers before = user.modifiers();
    ASSERT_EQ(before.held != 0, state.shiftHeld);
    ASSERT_EQ(before.locked != 0, state.capsLockOn);
    for (const std::string& text : texts) {
      ASSERT_NO_FATAL_FAILURE(command("set line \"\"", "set line"));
      ++id;
      phone_->sendLine(R"({"k":"text","id":)" + std::to_string(id) + R"(,"text":")" + text + "\"}");
      ASSERT_TRUE(phone_->waitForOutput(ack(id))) << app_->errors().toStdString();
      EXPECT_TRUE(fieldsComeToHold(text, "")) << text;
      EXPECT_EQ(phone_->output().count(QByteArray::fromStdString(ack(id))), 1);
      EXPECT_EQ(user.modifiers(), before);
    }
    user.leave(state);
  }
}

// A line edit that completes inline, as a browser's address bar does: a text that is the start of
// its suggestion stands before the caret, the rest selected after it, and one that is not stands
// alone; each is typed exactly and acknowledged once. The texts have more distinct characters
// than the spare keycodes carry at once, so keycodes are rebound while the field completes.
TEST_P(ReportedTypingTest, TextsAreTypedExactlyIntoAFieldThatCompletesInline) {
  constexpr std::size_t suggestionLength = 60;
  constexpr std::size_t typedLength = 45;
  constexpr std::size_t deviationAt = 20;
  constexpr char32_t firstKana = 0x3042;
  std::vector<char32_t> suggestion;
  for (std::size_t index = 0; index < suggestionLength; ++index) {
    suggestion.push_back(firstKana + index);
  }
  std::vector<char32_t> deviating(suggestion.begin(), suggestion.begin() + typedLength);
  deviating[deviationAt] = U'x';
  const std::vector<char32_t> start(suggestion.begin(), suggestion.begin() + typedLength);
  const struct {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"the start of the suggestion", tessel::fromScalars(start), tessel::fromScalars(suggestion)},
      {"not its start", tessel::fromScalars(deviating), tessel::fromScalars(deviating)},
  };
  ASSERT_NO_FATAL_FAILURE(command(
      "complete line \"" + QByteArray::fromStdString(tessel::fromScalars(suggestion)) + "\"",
      "complete line"));
  int id = 0;
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    ASSERT_NO_FATAL_FAILURE(command("set line \"\"", "set line"));
    ++id;
    phone_->sendLine(R"({"k":"text","id":)" + std::to_string(id) + R"(,"text":")" + testCase.text +
                     "\"}");
    ASSERT_TRUE(phone_->waitForOutput(ack(id))) << app_->errors().toStdString();
    EXPECT_TRUE(fieldsComeToHold(testCase.shown, ""));
    EXPECT_EQ(fields()["lineCaret"].toInt(), static_cast<int>(typedLength));
    EXPECT_EQ(phone_->output().count(QByteArray::fromStdString(ack(id))), 1);
  }
}

// Fields whose reports of the keys show other characters or none, as a browser's do: one that
// completes inline reports the completion, and nothing while the keys only follow it; a password
// field reports bullets. What the field does show, its caret and selection, tells which keys it
// has handled, so short texts are acknowledged within the phone's wait, and exact.
TEST_P(ReportedTypingTest, ShortTextsIntoFieldsThatShowNoKeysAreAcknowledgedWithinThePhonesWait) {
  // As long as the phone waits for an acknowledgement.
  constexpr qint64 phoneWaitMs = AtspiTextInsertion::editTimeout.count();
  const struct {
    const char* what;
    QByteArray command;
    QByteArray answer;
    std::vector<std::string> texts;
    // The line edit's text and caret after each text.
    std::vector<std::pair<std::string, int>> shown;
  } cases[] = {
      {"a field that completes inline",
       "complete line \"helloworld\"",
       "complete line",
       {"hel", "lo", "wor"},
       {{"helloworld", 3}, {"helloworld", 5}, {"helloworld", 8}}},
      {"a password field",
       "password line",
       "password line",
       {"Ab!", "pa55Word", "日本😀"},
       {{"Ab!", 3}, {"Ab!pa55Word", 11}, {"Ab!pa55Word日本😀", 15}}},
  };
  int id = 0;
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    ASSERT_NO_FATAL_FAILURE(command("set line \"\"", "set line"));
    ASSERT_NO_FATAL_FAILURE(command(testCase.command, testCase.answer));
    for (std::size_t index = 0; index < testCase.texts.size(); ++index) {
      const std::string& text = testCase.texts[index];
      const std::optional<qint64> acknowledged = acknowledgedAfter(++id, text);
      ASSERT_TRUE(acknowledged) << app_->errors().toStdString();
      std::printf("\"%s\" into %s: acknowledged after %lld ms\n", text.c_str(), testCase.what,
                  static_cast<long long>(*acknowledged));
      EXPECT_LT(*acknowledged, phoneWaitMs) << text;
      EXPECT_TRUE(fieldsComeToHold(testCase.shown[index].first, ""));
      EXPECT_EQ(fields()["lineCaret"].toInt(), testCase.shown[index].second);
      EXPECT_EQ(phone_->output().count(QByteArray::fromStdString(ack(id))), 1);
    }
  }
}

// A single-line field makes no line break of Return (the line edit takes it as an entry), so a
// text with one did not arrive as sent: it is not acknowledged, and the next text is.
TEST_P(ReportedTypingTest, ATextWhoseLineBreakTheFieldDropsIsNotAcknowledged) {
  ASSERT_NO_FATAL_FAILURE(command("set line \"\"", "set line"));
  phone_->sendLine(R"({"k":"text","id":1,"text":"g\nh"})");
  ASSERT_TRUE(app_->waitForError(QRegularExpression("text 1 .* not typed: the synthetic keys")))
      << app_->errors().toStdString();
  EXPECT_TRUE(fieldsComeToHold("gh", ""));
  phone_->sendLine(R"({"k":"text","id":2,"text":"i"})");
  ASSERT_TRUE(phone_->waitForOutput(ack(2))) << app_->errors().toStdString();
  EXPECT_TRUE(fieldsComeToHold("ghi", ""));
  EXPECT_FALSE(phone_->output().contains(QByteArray::fromStdString(ack(1))));
}

// A field whose application stalls right after it took a text's key, for longer than the check
// of the text waits for the field to be read: the field reported the character as it took it,
// so the text counts as typed and is acknowledged, and it is there once. Not acknowledged, it
// would be sent again.
TEST_P(ReportedTypingTest, ATextTheFieldReportedIsAcknowledgedWhileTheFieldCannotBeRead) {
  constexpr auto stallAfterEdit = DesktopInserter::watchLimit + std::chrono::seconds(2);
  ASSERT_NO_FATAL_FAILURE(command("set line \"\"", "set line"));
  ASSERT_NO_FATAL_FAILURE(command("slow " + QByteArray::number(stallAfterEdit.count()), "slow"));
  phone_->sendLine(R"({"k":"text","id":1,"text":"x"})");
  ASSERT_TRUE(phone_->waitForOutput(ack(1))) << app_->errors().toStdString();
  ASSERT_NO_FATAL_FAILURE(command("slow 0", "slow"));
  EXPECT_TRUE(fieldsComeToHold("x", ""));
  EXPECT_EQ(phone_->output().count(QByteArray::fromStdString(ack(1))), 1);
}

// Texts typed into a field that stalls half the time, all sent at once: whatever the app says of
// each, an acknowledged text is in the field once, and one not acknowledged is not there at all
// (typing it again would double it).
TEST_P(ReportedTypingTest, UnderLagATextIsEitherAcknowledgedAndThereOnceOrAbsent) {
  constexpr int texts = 12;
  ASSERT_NO_FATAL_FAILURE(command("set line \"\"", "set line"));
  ASSERT_NO_FATAL_FAILURE(command(
      "lag " + QByteArray::number(stallMs) + " " + QByteArray::number(stallPeriodMs), "lag"));
  const auto textOf = [](int id) { return "<" + std::to_string(id) + ">日本語😀"; };
  for (int id = 1; id <= texts; ++id) {
    phone_->sendLine(R"({"k":"text","id":)" + std::to_string(id) + R"(,"text":")" + textOf(id) +
                     R"("})");
  }
  const QRegularExpression handled("text \\d+ \\(");
  ASSERT_TRUE(waitFor([&] { return QString::fromUtf8(app_->errors()).count(handled) == texts; },
                      handledWithinMs))
      << app_->errors().toStdString();
  ASSERT_NO_FATAL_FAILURE(command("lag 0 0", "lag"));
  waitFor([] { return false; }, stallPeriodMs);
  const std::string shown = fields()["line"].toString().toStdString();
  int acknowledged = 0;
  for (int id = 1; id <= texts; ++id) {
    SCOPED_TRACE(id);
    const bool acked = phone_->output().contains(QByteArray::fromStdString(ack(id)));
    acknowledged += acked ? 1 : 0;
    const std::string marker = "<" + std::to_string(id) + ">";
    std::size_t times = 0;
    for (auto at = shown.find(marker); at != std::string::npos; at = shown.find(marker, at + 1)) {
      ++times;
    }
    if (acked) {
      EXPECT_EQ(times, 1u) << shown;
      EXPECT_NE(shown.find(textOf(id)), std::string::npos) << shown;
    } else {
      EXPECT_EQ(times, 0u) << shown;
    }
  }
  std::printf("texts typed under lag: %d of %d acknowledged\n", acknowledged, texts);
}

TEST_P(ReportedTypingTest, SigtermDuringALongTypedTextLetsItFinish) {
  aStopLetsALongTypedTextFinish(SIGTERM);
}

TEST_P(ReportedTypingTest, SighupDuringALongTypedTextLetsItFinish) {
  aStopLetsALongTypedTextFinish(SIGHUP);
}

INSTANTIATE_TEST_SUITE_P(Routes, ReportedTypingTest, testing::Values(Route::typingReported),
                         [](const testing::TestParamInfo<Route>&) { return "ReportedTyping"; });

// A field that takes only part of a text (a line edit with a maximum length) has changed: the
// phone gets no acknowledgement, and the text is not typed again, which could double the part
// that arrived. The log says so with counts only.
class LimitedFieldTest : public SlowApplicationTest {};

TEST_P(LimitedFieldTest, ATextAFieldTookOnlyPartOfIsNeitherAcknowledgedNorTypedAgain) {
  ASSERT_NO_FATAL_FAILURE(command("maxlength line 6", "maxlength line"));
  phone_->sendLine(R"({"k":"text","id":1,"text":"hello"})");
  ASSERT_TRUE(phone_->waitForOutput(ack(1))) << app_->errors().toStdString();
  phone_->sendLine(R"({"k":"text","id":2,"text":"WXYZ"})");
  // The log line says that the text has been handled.
  ASSERT_TRUE(waitFor([&] {
    return app_->errors().contains("text 2 (4 characters) not typed again");
  })) << app_->errors().toStdString();
  EXPECT_FALSE(phone_->output().contains(QByteArray::fromStdString(ack(2))));
  EXPECT_TRUE(fieldsComeToHold("helloW", ""));
  const QByteArray log = app_->errors();
  EXPECT_FALSE(log.contains("synthetic keys")) << log.toStdString();
  EXPECT_FALSE(log.contains("WXYZ")) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, LimitedFieldTest, testing::Values(Route::accessibility),
                         [](const testing::TestParamInfo<Route>&) { return "Accessibility"; });

} // namespace
} // namespace quillon
