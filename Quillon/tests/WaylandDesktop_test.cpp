// The relay's desktop services on a Wayland desktop (a headless sway, a session bus with
// AT-SPI, the fields window on Qt's Wayland platform), put together as the app puts them:
// the readiness watcher over AT-SPI and the compositor's idle notifications, and insertion
// through AT-SPI or the compositor's virtual keyboard. Readiness follows focus and the user's
// input, and does not drop while the user types into a native window; text with Japanese, emoji
// and line breaks arrives exactly by either route. Then the app binary itself on that desktop,
// driven by a phone-like TLS client through the steps of RelayEndToEnd.h.

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Quillon/ReadyWatcher/ReadyWatcher.h"
#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/platform/linux/AtspiStatus.h"
#include "Quillon/platform/linux/AtspiTextInsertion.h"
#include "Quillon/platform/linux/DesktopInserter.h"
#include "Quillon/platform/linux/QtScheduler.h"
#include "Quillon/platform/linux/WaylandInputActivity.h"
#include "Quillon/platform/linux/WaylandVirtualKeyboard.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/FieldsWindow.h"
#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/WaylandSession.h"
#include "Quillon/testing/fixtures/RelayEndToEnd.h"

namespace quillon {
namespace {

using fake::waitFor;
using harness::FieldsWindow;
using harness::WaylandSession;

// Short enough to wait for in a test, long enough for each step to finish well inside it.
constexpr double idleLimitSeconds = 4;
// Generous: the window runs under the sanitizers on a shared machine.
constexpr int windowTimeoutMs = 20'000;

class WaylandDesktopTest : public testing::Test {
protected:
  void SetUp() override {
    fake::ensureCoreApplication();
    if (!session_.available()) {
      GTEST_SKIP() << "no headless Wayland compositor: " << session_.whyNot();
    }
    // Accessibility counts as granted only while the desktop has it switched on.
    status_.requestTrust();
    ASSERT_TRUE(status_.isTrusted());
    // Before the window starts, so that its toolkit knows from its start what is listened to.
    accessibility_ = std::make_shared<AtspiAccessibility>();
    ASSERT_TRUE(accessibility_->connected()) << "the accessibility bus did not answer";
  }

  void startWindow(const QStringList& arguments = {}) {
    window_ = std::make_unique<FieldsWindow>(
        session_.launch(QStringLiteral(QUILLON_FIELDS_WINDOW), arguments));
    ASSERT_TRUE(window_->waitUntilReady());
    const int process = window_->processId();
    ASSERT_TRUE(waitFor([&] { return accessibility_->frontmostProcess() == process; }));
  }

  // Focuses a field and waits until AT-SPI reports the focus on it.
  void focus(const std::string& field, const std::string& expectedRole) {
    ASSERT_EQ(window_->command("focus " + field), "focused " + field);
    ASSERT_TRUE(waitFor([&] {
      const auto element = accessibility_->focusedElement();
      return element && element->role == expectedRole;
    })) << field;
  }

  // A key pressed on another client's virtual keyboard, which types into the focused window:
  // the user at work, as far as the compositor can tell.
  void userTypes(const std::string& text) {
    ASSERT_TRUE(session_.typeAsUser({QString::fromStdString(text)}));
  }

  // The watcher over the services the app uses on a Wayland desktop; its verdicts in order.
  void startWatcher() {
    auto input = std::make_unique<WaylandInputActivity>();
    ASSERT_TRUE(input->isConnected());
    watcher_ = std::make_unique<ReadyWatcher>(status_, scheduler_, accessibility_, std::move(input),
                                              idleLimitSeconds);
    watcher_->onChange = [this](bool ready) { verdicts_.push_back(ready); };
    watcher_->start();
  }

  bool waitForVerdict(bool ready) {
    return waitFor([&] { return !verdicts_.empty() && verdicts_.back() == ready; },
                   windowTimeoutMs);
  }

  // Asks for the field's text until it is `expected`; false at the timeout.
  bool waitForField(const std::string& field, const std::string& expected) {
    return waitFor(
        [&] {
          last_ = window_->dump().value(field, "");
          return last_ == expected;
        },
        windowTimeoutMs);
  }

  WaylandSession& session_ = WaylandSession::shared();
  AtspiStatus status_;
  QtScheduler scheduler_;
  std::shared_ptr<AtspiAccessibility> accessibility_;
  std::unique_ptr<FieldsWindow> window_;
  std::unique_ptr<ReadyWatcher> watcher_;
  std::vector<bool> verdicts_;
  std::string last_;
};

TEST_F(WaylandDesktopTest, ReadinessFollowsFocusAndTheUsersInput) {
  ASSERT_NO_FATAL_FAILURE(startWindow());
  ASSERT_NO_FATAL_FAILURE(focus("line", "AXTextField"));
  ASSERT_NO_FATAL_FAILURE(userTypes("a"));
  ASSERT_NO_FATAL_FAILURE(startWatcher());
  EXPECT_TRUE(waitForVerdict(true));

  // A button takes no text; the multi-line field does.
  ASSERT_NO_FATAL_FAILURE(focus("button", "AXPushButton"));
  EXPECT_TRUE(waitForVerdict(false));
  ASSERT_NO_FATAL_FAILURE(focus("area", "AXTextArea"));
  EXPECT_TRUE(waitForVerdict(true));

  // The user keeps typing into the native window for longer than the limit: still ready.
  const auto typingSince = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - typingSince <
         std::chrono::duration<double>(idleLimitSeconds * 1.5)) {
    ASSERT_NO_FATAL_FAILURE(userTypes("x"));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    ASSERT_FALSE(verdicts_.empty());
    ASSERT_TRUE(verdicts_.back());
  }

  // Quiet for the limit: not ready, and the user's next key makes it ready again.
  EXPECT_TRUE(waitForVerdict(false));
  EXPECT_TRUE(watcher_->hasWakeMonitor());
  ASSERT_NO_FATAL_FAILURE(userTypes("y"));
  EXPECT_TRUE(waitForVerdict(true));
}

// Text through AT-SPI, or typed through the compositor's virtual keyboard where the field
// offers accessibility tools no way to set it, arrives exactly.
class WaylandInsertionTest : public WaylandDesktopTest, public testing::WithParamInterface<bool> {};

TEST_P(WaylandInsertionTest, JapaneseEmojiAndLineBreaksArriveExactly) {
  const bool typed = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      startWindow(typed ? QStringList{QStringLiteral("--plain-accessibility")} : QStringList{}));
  ASSERT_NO_FATAL_FAILURE(focus("area", typed ? "AXTextField" : "AXTextArea"));

  auto keyboard = std::make_shared<WaylandVirtualKeyboard>();
  ASSERT_TRUE(keyboard->isConnected());
  AtspiTextInsertion insertion(*accessibility_);
  DesktopInserter inserter(
      [&insertion](std::string_view text, Inserter::AccessibilityDone done) {
        insertion.insertViaAccessibility(text, std::move(done));
      },
      keyboard, [&insertion](std::string_view text) { return insertion.watchTyping(text); });

  const std::string text = "日本語の入力 😀𠮷\nnext line";
  std::optional<Inserter::AccessibilityOutcome> outcome;
  inserter.insertViaAccessibility(text, [&outcome](auto answer) { outcome = answer; });
  ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }, windowTimeoutMs));
  const bool viaAccessibility = outcome == Inserter::AccessibilityOutcome::inserted;
  EXPECT_EQ(viaAccessibility, !typed);
  if (!viaAccessibility) {
    std::optional<bool> done;
    inserter.typeText(text, [&done](bool asTyped) { done = asTyped; });
    ASSERT_TRUE(waitFor([&] { return done.has_value(); }, windowTimeoutMs));
    EXPECT_TRUE(*done);
  }
  ASSERT_TRUE(inserter.pressKey("return"));
  EXPECT_TRUE(waitForField("area", text + "\n")) << last_;
}

INSTANTIATE_TEST_SUITE_P(Routes, WaylandInsertionTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "VirtualKeyboard" : "Accessibility";
                         });

// The app itself, started on the Wayland desktop, takes the compositor's idle notifications
// (Debian 12's sway offers KDE's protocol, later ones also ext-idle-notify-v1) and its virtual
// keyboard, and says so.
TEST_F(WaylandDesktopTest, TheAppChoosesTheCompositorsIdleProtocolAndVirtualKeyboard) {
  const std::unique_ptr<QProcess> app = session_.launch(QStringLiteral(QUILLON_APP));
  const QRegularExpression chosen(
      QStringLiteral("Session wayland: idle time from (ext-idle-notify-v1|org_kde_kwin_idle), "
                     "typing through zwp_virtual_keyboard_manager_v1"));
  QString errors;
  EXPECT_TRUE(waitFor(
      [&] {
        errors += QString::fromUtf8(app->readAllStandardError());
        return chosen.match(errors).hasMatch();
      },
      windowTimeoutMs))
      << errors.toStdString();
  app->kill();
  app->waitForFinished();
}

// The desktop of the app's end-to-end steps: the user is a key on another client's virtual
// keyboard that types nothing (a Shift), which is all the compositor can tell of a user.
class WaylandEndToEndDesktop final : public harness::EndToEndDesktop {
public:
  std::string whyNot() const override {
    return session_.available() ? std::string()
                                : "no headless Wayland compositor: " + session_.whyNot();
  }
  std::unique_ptr<QProcess> launch(const QString& program,
                                   const QStringList& arguments) const override {
    return session_.launch(program, arguments);
  }
  bool userActs() override {
    return session_.typeAsUser({QStringLiteral("-k"), QStringLiteral("Shift_L")});
  }
  // The virtual keyboard types a long text in a few runs of keys, faster than a hello's round
  // trip.
  bool typingOutlastsAHello() const override { return false; }

private:
  WaylandSession& session_ = WaylandSession::shared();
};

// The app on the Wayland desktop: ready while a native field has the focus and the user is
// active, also while the user types on past the limit; Japanese, emoji and line breaks arrive
// exactly through AT-SPI, and through the compositor's virtual keyboard where AT-SPI cannot set
// the field.
class WaylandEndToEndTest : public harness::RelayEndToEndTest {
protected:
  harness::EndToEndDesktop& desktop() override { return desktop_; }

  WaylandEndToEndDesktop desktop_;
};

TEST_P(WaylandEndToEndTest, EveryCharacterArrivesOnceAndReadinessFollowsTheDesktop) {
  everyCharacterArrivesOnceAndReadinessFollowsTheDesktop();
}

INSTANTIATE_TEST_SUITE_P(Routes, WaylandEndToEndTest,
                         testing::Values(harness::Route::accessibility, harness::Route::typing),
                         [](const testing::TestParamInfo<harness::Route>& info) {
                           return info.param == harness::Route::accessibility ? "Accessibility"
                                                                              : "VirtualKeyboard";
                         });

} // namespace
} // namespace quillon
