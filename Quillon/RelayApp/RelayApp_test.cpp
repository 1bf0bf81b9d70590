/*
 * Runs RelayApp with fake services, a temporary settings file and real widgets, from construction
 * through onboarding to the quit button. Each app is made from fakes that the test can still reach
 * after the services have moved into it, so a test can change the trust or the clock from outside
 * and look at the windows. The tests call finishLaunching themselves, which lets them check the
 * state before and after it. Windows that the app lets go of are deleted when a test or TearDown
 * sends the deferred deletions.
 */
#include "Quillon/RelayApp/RelayApp.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Quillon/platform/linux/loginitem/XdgLoginItem.h"
#include "Quillon/testing/widgets/WidgetTesting.h"

namespace quillon {
namespace {

using PanelMode = StatusDot::PanelMode;

class RelayAppTest : public testing::Test {
protected:
  void SetUp() override {
    // Comes first because Qt needs its application object before a widget is made.
    widgettest::ensureWidgetApplication();
    ASSERT_TRUE(home_.isValid());
    // An INI file in the test's own folder keeps the user's real preferences out of it, and
    // "onboarded" starts out missing.
    settings_ = std::make_unique<QSettings>(home_.filePath(QStringLiteral("Quillon.conf")),
                                            QSettings::IniFormat);
  }

  void TearDown() override {
    // Windows dropped by the app go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Replaces the fakes at each call, so an app made earlier should be gone before the next one is
  // made. The quit callback only counts, which keeps the test process running.
  std::unique_ptr<RelayApp> makeApp(PanelMode mode = PanelMode::popup) {
    fakes_ = std::make_unique<fake::FakeRelayServices>();
    RelayServices services = fakes_->take();
    return std::make_unique<RelayApp>(
        std::move(services), *settings_,
        RelayAppOptions{
            std::make_shared<XdgLoginItem>(
                home_.filePath(QStringLiteral("quillon.desktop")).toStdString(), "quillon"),
            [this] { ++quits_; }, mode});
  }

  static int visibleOnboardingWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      // The condition adds 1 for a visible onboarding window and 0 for a hidden one or another
      // kind of widget.
      count += qobject_cast<OnboardingWindow*>(widget) != nullptr && widget->isVisible();
    }
    return count;
  }

  // Declared before the settings so that it is destroyed after them: QSettings may still write its
  // file as it goes.
  QTemporaryDir home_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<fake::FakeRelayServices> fakes_;
  int quits_ = 0;
};

TEST(RelayApp, OnboardedCountsOnlyABooleanTrue) {
  QTemporaryDir home;
  QSettings settings(home.filePath(QStringLiteral("q.conf")), QSettings::IniFormat);
  EXPECT_FALSE(isOnboarded(settings)) << "missing";
  // The number 1 is in the table because QVariant would convert it to true; isOnboarded looks at
  // the stored type first and accepts just a boolean or the text "true".
  const struct {
    QVariant value;
    bool onboarded;
  } cases[] = {
      {true, true},
      {false, false},
      {QStringLiteral("true"), true},
      {QStringLiteral("yes"), false},
      {QStringLiteral("garbage"), false},
      {1, false},
  };
  for (const auto& c : cases) {
    settings.setValue(onboardedKey, c.value);
    EXPECT_EQ(isOnboarded(settings), c.onboarded) << c.value.toString().toStdString();
  }
  // What the app stores is read back as true after a round trip through the file.
  settings.setValue(onboardedKey, true);
  settings.sync();
  const QSettings reread(home.filePath(QStringLiteral("q.conf")), QSettings::IniFormat);
  EXPECT_TRUE(isOnboarded(reread));
}

TEST_F(RelayAppTest, StartsTheRelayAtOnceAndTheDotWhenLaunchingHasFinished) {
  auto app = makeApp();
  // Checked before finishLaunching, so the constructor alone must have started the relay.
  EXPECT_TRUE(app->relay().isListening());
  EXPECT_EQ(fakes_->watcher->starts, 1);
  EXPECT_EQ(app->dot(), nullptr);
  EXPECT_EQ(app->onboarding(), nullptr);

  app->finishLaunching();
  ASSERT_NE(app->dot(), nullptr);
  EXPECT_EQ(app->dot()->look(), StatusDot::Look::off);
}

TEST_F(RelayAppTest, FirstLaunchShowsOnboardingCentredInFront) {
  auto app = makeApp();
  app->finishLaunching();
  OnboardingWindow* window = app->onboarding();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->size(), QSize(440, 520));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centred to within the frame the window manager adds, which is not known before showing.
  const int frame = window->frameGeometry().width() - window->width();
  // The app moves the window to the screen's centre minus its own, which is (219, 259) for 440 by
  // 520. The borders shift the frame's centre from there, and the allowance is the width of the
  // left and right borders together; without a frame the centres must match exactly.
  EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), frame);
  // The app owns the window through a unique_ptr, so a window that deleted itself on closing would
  // leave that pointer dangling.
  EXPECT_FALSE(window->testAttribute(Qt::WA_DeleteOnClose));
  // Activation arrives as an event, so the queue is worked off before asking for it.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->isActiveWindow());
}

TEST_F(RelayAppTest, ALaunchAfterOnboardingShowsNoWindow) {
  // Set before launching because finishLaunching reads the preference to decide about the window.
  settings_->setValue(onboardedKey, true);
  auto app = makeApp();
  app->finishLaunching();
  EXPECT_EQ(app->onboarding(), nullptr);
  EXPECT_EQ(visibleOnboardingWindows(), 0);
  EXPECT_FALSE(app->dot()->panel().isVisible()) << "the panel waits for a click on the dot";
}

TEST_F(RelayAppTest, ShowingOnboardingAgainBringsTheSameWindowBack) {
  auto app = makeApp();
  app->finishLaunching();
  OnboardingWindow* first = app->onboarding();
  app->showOnboarding();
  EXPECT_EQ(app->onboarding(), first);
  EXPECT_EQ(visibleOnboardingWindows(), 1);

  // Closed with its close button, the window is kept, and "onboarded" stays unset.
  first->close();
  // Closing only hides the window; showOnboarding makes a new one only when the app's pointer is
  // empty, so the address must stay the same.
  EXPECT_EQ(app->onboarding(), first);
  EXPECT_FALSE(isOnboarded(*settings_));
  app->showOnboarding();
  EXPECT_EQ(app->onboarding(), first);
  EXPECT_TRUE(first->isVisible());
}

TEST_F(RelayAppTest, FinishingStoresOnboardedBeforeTheWindowCloses) {
  auto app = makeApp();
  app->finishLaunching();
  OnboardingWindow* window = app->onboarding();

  // Records what was stored at the moment the window closed.
  struct CloseWatcher : QObject {
    QSettings* settings = nullptr;
    std::optional<bool> storedAtClose;
    // A filter sees the event before the window does. Returning false passes it on, so the window
    // still closes as usual.
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Close) {
        storedAtClose = isOnboarded(*settings);
      }
      return false;
    }
  } watcher;
  watcher.settings = settings_.get();
  window->installEventFilter(&watcher);

  app->finishOnboarding();
  EXPECT_EQ(watcher.storedAtClose, true);
  EXPECT_EQ(app->onboarding(), nullptr);
  // The pointer is still good although the app has dropped the window: deleteLater leaves the
  // object alive until the deferred deletions are sent on the next line.
  window->removeEventFilter(&watcher);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(visibleOnboardingWindows(), 0);

  // A second end, as a delayed one after "あとで", is harmless.
  app->finishOnboarding();

  // The next launch shows no window.
  app.reset();
  // The first app was reset before this call, since makeApp throws away the fakes it was made
  // from. The settings file is kept, which is what makes this a second launch.
  auto next = makeApp();
  next->finishLaunching();
  EXPECT_EQ(next->onboarding(), nullptr);
}

TEST_F(RelayAppTest, LaterEndsOnboardingFromTheWindowsOwnButton) {
  auto app = makeApp();
  app->finishLaunching();
  // click() runs the handlers before it returns, so finishOnboarding is called from inside the
  // button's own signal. Deleting the window right there would destroy the button while it is
  // still in use.
  app->onboarding()->findChild<QPushButton*>(QStringLiteral("laterButton"))->click();
  EXPECT_TRUE(isOnboarded(*settings_));
  EXPECT_EQ(app->onboarding(), nullptr);
}

TEST_F(RelayAppTest, TheAccessibilityNoticeReachesTheOnboardingWindow) {
  auto app = makeApp();
  fakes_->trust->trusted = false;
  // The model takes in the missing trust before the window is made, so that onboarding begins at
  // page 0.
  app->relay().refreshTrust();
  app->finishLaunching();
  ASSERT_EQ(app->onboarding()->page(), 0);

  fakes_->trust->change(true);
  // Moves the fake clock by hand, so the page turns without a real wait.
  fakes_->scheduler->advance(0.4);
  EXPECT_EQ(app->onboarding()->page(), 1);
}

TEST_F(RelayAppTest, KeepsAnEarlierListenerOfTheAccessibilityNotice) {
  fake::FakeRelayServices fakes;
  RelayServices services = fakes.take();
  int earlier = 0;
  // Set after the fakes are made but before the app, whose constructor saves the hook it finds and
  // calls it ahead of its own work. Set later, it would replace the app's hook instead. No window
  // exists in this test, so the notice must also cope with that.
  fakes.trust->onChanged = [&earlier] { ++earlier; };
  RelayApp app(std::move(services), *settings_);
  fakes.trust->change(true);
  EXPECT_EQ(earlier, 1);
}

TEST_F(RelayAppTest, BecomingActiveReadsTheTrustAgain) {
  auto app = makeApp();
  fakes_->trust->trusted = false;
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_FALSE(app->relay().trusted());
  fakes_->trust->trusted = true;
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  // The fake already says true, but the model keeps the value it last read: becoming inactive must
  // not cause a new reading.
  EXPECT_FALSE(app->relay().trusted());
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(app->relay().trusted());
}

TEST_F(RelayAppTest, WithoutATrayThePanelIsAWindowFromTheStart) {
  settings_->setValue(onboardedKey, true);
  // Passing the mode keeps the result independent of whether the desktop running the test has a
  // tray.
  auto app = makeApp(PanelMode::window);
  app->finishLaunching();
  EXPECT_TRUE(app->dot()->panel().isVisible());
  EXPECT_FALSE(app->dot()->panel().windowFlags().testFlag(Qt::Popup));
}

TEST_F(RelayAppTest, WithoutATrayOnboardingGoesBesideThePanelWhichComesForwardWithoutTheFocus) {
  auto app = makeApp(PanelMode::window);
  app->finishLaunching();
  OnboardingWindow* window = app->onboarding();
  const StatusPanel& panel = app->dot()->panel();
  ASSERT_TRUE(window->isVisible());
  ASSERT_TRUE(panel.isVisible());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect onboardingPlace = window->frameGeometry();
  const QRect panelPlace = panel.frameGeometry();
  EXPECT_FALSE(onboardingPlace.intersects(panelPlace));
  // Strictly less: the two frames may not share even one column of pixels.
  EXPECT_LT(onboardingPlace.right(), panelPlace.left()) << "the first-run window on the left";
  EXPECT_TRUE(screen.contains(onboardingPlace));
  EXPECT_TRUE(screen.contains(panelPlace));
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->isActiveWindow()) << "onboarding is in front";

  // Showing the window again does not move it.
  app->showOnboarding();
  // The window is placed only when it is made, so a position the user has chosen since then is
  // kept.
  EXPECT_EQ(window->frameGeometry(), onboardingPlace);

  // The panel comes forward, but the keyboard focus is not the app's to take: it belongs in
  // the user's field.
  app->finishOnboarding();
  // Lets a request for activation take effect first, so that a panel which wrongly took the focus
  // would be noticed below.
  QCoreApplication::processEvents();
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(panel.isActiveWindow());
  EXPECT_EQ(panel.frameGeometry(), panelPlace);
}

TEST_F(RelayAppTest, OnlyThePanelsQuitButtonEndsTheApp) {
  auto app = makeApp(PanelMode::window);
  app->finishLaunching();
  // Closing either window only hides it, so neither may reach the quit callback.
  app->onboarding()->close();
  app->dot()->panel().close();
  EXPECT_EQ(quits_, 0);
  // The button leads to stop(), which hands the quit callback to the model to run once no text is
  // under way. Nothing is being typed here, so the count is expected to have risen by the time
  // click() returns.
  app->dot()->panel().findChild<QPushButton*>(QStringLiteral("quitButton"))->click();
  EXPECT_EQ(quits_, 1);
}

} // namespace
} // namespace quillon
