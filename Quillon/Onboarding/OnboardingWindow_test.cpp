/*
 * Drives the onboarding window against a fake relay whose trust, scheduler and phones the tests
 * control, so that delays are exact and no time really passes. Each test builds the relay first
 * and the window over it second, so the window is destroyed before the objects it refers to. Page
 * 0 asks for permission and page 1 offers pairing; trust moves the window from one to the other,
 * and a phone connecting on page 1 ends onboarding through a callback the fixture counts. The
 * rendering tests save images of both pages and read the dots and the code back from them.
 */
#include "Quillon/Onboarding/OnboardingWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "Quillon/SharedWidgets/Pill.h"
#include "Quillon/SharedWidgets/QrView.h"
#include "Quillon/testing/widgets/WidgetTesting.h"
#include "TesselCore/relay/Pairing.h"

namespace quillon {
namespace {

using widgettest::FakeRelay;

const QString waitingTitle = QStringLiteral("iPhone のカメラで読んでください");
const QString connectedTitle = QStringLiteral("つながりました");

class OnboardingWindowTest : public testing::Test {
protected:
  // Qt widgets can only be constructed once an application object exists, so this comes before any
  // window.
  void SetUp() override { widgettest::ensureWidgetApplication(); }

  // A window over the relay whose accessibility notices reach it, as the app frame wires them.
  std::unique_ptr<OnboardingWindow> makeWindow(FakeRelay& relay,
                                               const std::function<bool()>& canType = {}) {
    // The done callback captures the fixture and not the window, so it may still run after the
    // window has been destroyed.
    auto window = std::make_unique<OnboardingWindow>(
        *relay.model, *relay.fakes.trust, *relay.fakes.scheduler, [this] { ++dones_; }, canType);
    // The handler holds a raw pointer to the window. A test that destroys the window while the
    // relay lives on has to clear the handler before trust can change again.
    relay.fakes.trust->onChanged = [raw = window.get()] { raw->accessibilityChanged(); };
    return window;
  }

  template <class Widget> static Widget& child(OnboardingWindow& window, const char* name) {
    // The lookup needs both the type and the object name to match, so renaming an object in the
    // window breaks the tests that ask for it.
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }

  // Emits the application's signal directly, so the tests need no real window activation from the
  // desktop.
  static void becomeActive() { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }

  // A count rather than a flag, because onboarding may report its end twice and a test checks
  // exactly that.
  int dones_ = 0;
};

TEST_F(OnboardingWindowTest, OpensOnThePairingPageWhenTrustIsAlreadyThere) {
  const struct {
    bool trusted;
    int page;
  } cases[] = {{false, 0}, {true, 1}};
  for (const auto& c : cases) {
    // A fresh relay and window for each row, since a window that has reached page 1 would spoil
    // the next case.
    FakeRelay relay(c.trusted);
    auto window = makeWindow(relay);
    EXPECT_EQ(window->size(), QSize(440, 520));
    EXPECT_EQ(window->page(), 0) << "nothing happens before it is shown";
    window->show();
    EXPECT_EQ(window->page(), c.page) << "trusted " << c.trusted;
  }
}

TEST_F(OnboardingWindowTest, AdvancesWhenTheAppBecomesActiveWithTrust) {
  FakeRelay relay(false);
  auto window = makeWindow(relay);
  window->show();

  // Becoming active without trust must leave the permission page in place.
  becomeActive();
  EXPECT_EQ(window->page(), 0);

  relay.fakes.trust->trusted = true;
  becomeActive();
  // The model keeps its own reading of trust. Setting the fake alone does not alter it; the
  // activation makes the window refresh the model and then turn the page.
  EXPECT_TRUE(relay.model->trusted());
  EXPECT_EQ(window->page(), 1);
}

TEST_F(OnboardingWindowTest, AdvancesFourTenthsOfASecondAfterTheAccessibilityNotice) {
  FakeRelay relay(false);
  auto window = makeWindow(relay);
  window->show();

  // A notice that brings no trust changes nothing.
  relay.fakes.trust->change(false);
  // One second is well past the 0.4 s delay, so the delayed check has run and found no trust.
  relay.fakes.scheduler->advance(1);
  EXPECT_EQ(window->page(), 0);

  relay.fakes.trust->change(true);
  // 0.39 s is just short of the delay: neither the model nor the page may have moved. The next
  // 0.01 s completes 0.4 s, and both change together.
  relay.fakes.scheduler->advance(0.39);
  EXPECT_EQ(window->page(), 0);
  EXPECT_FALSE(relay.model->trusted());
  relay.fakes.scheduler->advance(0.01);
  EXPECT_TRUE(relay.model->trusted());
  EXPECT_EQ(window->page(), 1);
}

TEST_F(OnboardingWindowTest, EndsEightTenthsOfASecondAfterAPhoneConnectsOnThePairingPage) {
  FakeRelay relay;
  auto window = makeWindow(relay);
  window->show();
  auto& title = child<QLabel>(*window, "pairingTitle");
  EXPECT_EQ(title.text(), waitingTitle);

  // The title changes at once, but the end waits 0.8 s: nothing at 0.79 s, one call after the last
  // 0.01 s.
  relay.connectPhone();
  EXPECT_EQ(title.text(), connectedTitle);
  relay.fakes.scheduler->advance(0.79);
  EXPECT_EQ(dones_, 0);
  relay.fakes.scheduler->advance(0.01);
  EXPECT_EQ(dones_, 1);
}

// Only a change of the connection count seen while page 1 is showing ends onboarding. The first
// phone arrives on page 0 and is ignored, even after the page turns; the second arrives on page 1
// and ends it 0.8 s later.
TEST_F(OnboardingWindowTest, APhoneOnThePermissionPageDoesNotEndOnboarding) {
  FakeRelay relay(false);
  auto window = makeWindow(relay);
  window->show();
  relay.connectPhone();
  // Longer than the 0.8 s delay, so an end wrongly scheduled on page 0 would show up here.
  relay.fakes.scheduler->advance(1);
  EXPECT_EQ(dones_, 0);

  // Turning to the pairing page is no change of the connection count.
  relay.fakes.trust->trusted = true;
  becomeActive();
  ASSERT_EQ(window->page(), 1);
  relay.fakes.scheduler->advance(1);
  EXPECT_EQ(dones_, 0);

  relay.connectPhone();
  relay.fakes.scheduler->advance(0.8);
  EXPECT_EQ(dones_, 1);
}

TEST_F(OnboardingWindowTest, APhoneConnectedBeforeTheWindowOpenedDoesNotEndOnboarding) {
  FakeRelay relay;
  auto* first = relay.connectPhone();
  auto window = makeWindow(relay);
  window->show();
  // The title follows the current connection state, while the end needs a change, so a window
  // opened with a phone present says connected and stays open.
  EXPECT_EQ(child<QLabel>(*window, "pairingTitle").text(), connectedTitle);
  relay.fakes.scheduler->advance(1);
  EXPECT_EQ(dones_, 0);

  // The last phone leaving is a change to a value below 1.
  first->cancel();
  // Again past the 0.8 s delay: a departure must not schedule an end, although it does set the
  // title back.
  relay.fakes.scheduler->advance(1);
  EXPECT_EQ(dones_, 0);
  EXPECT_EQ(child<QLabel>(*window, "pairingTitle").text(), waitingTitle);
}

// The connection schedules an end for 0.8 s later and the button ends onboarding immediately, so
// the callback runs twice. Whoever supplies it has to accept a second call, and accept it after
// the window is gone.
TEST_F(OnboardingWindowTest, LaterEndsAtOnceAndMayMeetTheDelayedEnd) {
  FakeRelay relay;
  auto window = makeWindow(relay);
  window->show();
  relay.connectPhone();
  child<QPushButton>(*window, "laterButton").click();
  EXPECT_EQ(dones_, 1);

  // The delayed end is not cancelled when the window goes.
  window.reset();
  // The handler set in makeWindow still points at the destroyed window.
  relay.fakes.trust->onChanged = nullptr;
  relay.fakes.scheduler->advance(0.8);
  EXPECT_EQ(dones_, 2);
}

TEST_F(OnboardingWindowTest, PermissionButtonAsksStoresAndChecksButDoesNotTurnThePage) {
  FakeRelay relay(false);
  auto window = makeWindow(relay);
  window->show();
  // Earlier steps such as showing the window may already have caused checks, so only the
  // difference counts.
  const int checksBefore = relay.fakes.watcher->checks;

  relay.fakes.trust->trusted = true;
  // One click requests permission, refreshes the model's trust and has the watcher check once. The
  // page stays at 0 even though trust is now there; turning it is left to the accessibility notice
  // or to the next activation.
  child<Pill>(*window, "permissionButton").click();
  EXPECT_EQ(relay.fakes.trust->requests, 1);
  EXPECT_TRUE(relay.model->trusted());
  EXPECT_EQ(relay.fakes.watcher->checks, checksBefore + 1);
  EXPECT_EQ(window->page(), 0);
  EXPECT_EQ(child<Pill>(*window, "permissionButton").width(), 220);
}

TEST_F(OnboardingWindowTest, WithoutAKeyThePairingPageHasOnlyItsTextsAndButton) {
  FakeRelay relay(true, false);
  auto window = makeWindow(relay);
  window->show();
  // Without a key there is nothing to encode, so the code view must be absent altogether and not
  // merely hidden.
  EXPECT_EQ(window->findChild<QrView*>(), nullptr);
  EXPECT_TRUE(child<QLabel>(*window, "pairingTitle").isVisible());
  EXPECT_TRUE(child<QPushButton>(*window, "laterButton").isVisible());
}

TEST_F(OnboardingWindowTest, SaysWhichFieldsItCannotReachWhileTheDesktopCannotType) {
  {
    FakeRelay relay(true);
    auto window = makeWindow(relay);
    window->show();
    EXPECT_FALSE(child<QLabel>(*window, "typingNote").isVisible()) << "a desktop that types";
  }
  FakeRelay relay(false);
  // Declared before the window because the lambda reads it by reference; changing it later changes
  // the answer the window gets.
  bool canType = true;
  auto window = makeWindow(relay, [&] { return canType; });
  window->show();
  becomeActive();
  relay.fakes.trust->trusted = true;
  becomeActive();
  ASSERT_EQ(window->page(), 1);
  EXPECT_FALSE(child<QLabel>(*window, "typingNote").isVisible());

  // The user refused the desktop's consent dialog and comes back to the window.
  canType = false;
  // The note is judged again on activation, not only when the page first appears, so a change of
  // the typing ability shows without reopening the window.
  becomeActive();
  const QLabel& note = child<QLabel>(*window, "typingNote");
  EXPECT_TRUE(note.isVisible());
  EXPECT_EQ(note.text(), QStringLiteral("このデスクトップではキー入力を送れないため、\nアクセシ"
                                        "ビリティで文字を入れられない入力欄には入力できません。"));
}

TEST_F(OnboardingWindowTest, TextsNameThisComputerWhateverItIs) {
  FakeRelay relay(false);
  auto window = makeWindow(relay);
  // The window is never shown here: the labels of both pages exist with their texts from
  // construction.
  EXPECT_EQ(child<QLabel>(*window, "permissionExplanation").text(),
            QStringLiteral("話した文を、このコンピューターの入力欄に入れるのに使います。入れる以外"
                           "のことはしません。"));
  EXPECT_EQ(child<QLabel>(*window, "pairingExplanation").text(),
            QStringLiteral("Pennard が開いて、このコンピューターとつながります。"));
  // The app runs on Linux desktops: no text on either page names a Mac.
  QStringList texts;
  // The search is recursive and ignores visibility, so the page that is not current is covered
  // too.
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    texts << label->text();
  }
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    texts << button->text();
  }
  for (const QString& text : texts) {
    EXPECT_FALSE(text.contains(QLatin1String("Mac"))) << text.toStdString();
  }
}

// Rendering: both pages, for review; the page dots and the code must read right.
class OnboardingRendering : public OnboardingWindowTest {
protected:
  static constexpr double renderRatio = 2;

  static QImage renderWindow(OnboardingWindow& window, const char* file) {
    // A page change in progress ends, as time would.
    if (auto& transition = window.pageTransition();
        transition.state() == QAbstractAnimation::Running) {
      // Jumping to the end of the animation keeps the image from showing two pages halfway through
      // the change.
      transition.setCurrentTime(transition.duration());
    }
    const QImage image = widgettest::render(window, renderRatio, window.palette().window().color());
    EXPECT_TRUE(widgettest::savePng(image, QUILLON_RENDER_DIRECTORY, QString::fromLatin1(file)));
    return image;
  }

  // The lightness at the centre of page dot 0 or 1.
  static int pageDot(const QImage& image, int dot) {
    // Two dots with a gap one dot wide take three dot sizes, centred in the window. The centre of
    // dot 0 therefore lies one dot size left of the middle, and that of dot 1 one dot size right
    // of it.
    const double left = (OnboardingWindow::windowWidth - 3 * OnboardingWindow::pageDotSize) / 2.0;
    const double x =
        left + dot * 2 * OnboardingWindow::pageDotSize + OnboardingWindow::pageDotSize / 2.0;
    const double y = OnboardingWindow::pageDotsTop + OnboardingWindow::pageDotSize / 2.0;
    return widgettest::pixelAt(image, x, y).lightness();
  }
};

TEST_F(OnboardingRendering, BothPagesWithTheirDotsAndAScannableCode) {
  {
    FakeRelay relay(false);
    auto window = makeWindow(relay);
    window->show();
    const QImage image = renderWindow(*window, "onboarding-page0.png");
    // Lightness runs from 0 for black to 255 for white, so below 64 means a solid dot and above
    // 150 a dim one. The gap between the bounds leaves room for small differences in rendering.
    EXPECT_LT(pageDot(image, 0), 64);
    EXPECT_GT(pageDot(image, 1), 150) << "the second dot is dim on the first page";
  }
  {
    FakeRelay relay;
    auto window = makeWindow(relay);
    window->show();
    const QImage image = renderWindow(*window, "onboarding-page1.png");
    EXPECT_LT(pageDot(image, 0), 64);
    EXPECT_LT(pageDot(image, 1), 64) << "both dots solid on the pairing page";

    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The scan is optional: on a machine without the tool the rest of the test still runs.
    if (!zbarimg.isEmpty()) {
      // The dot in the middle of the code is within what its error correction covers.
      QProcess scan;
      // Reads the file that renderWindow has just saved, so the image must be written first. The
      // path is joined at compile time, which requires the directory macro to be a string literal.
      scan.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"),
                           QStringLiteral(QUILLON_RENDER_DIRECTORY "/onboarding-page1.png")});
      ASSERT_TRUE(scan.waitForFinished());
      // The tool ends its output with a newline, which trimmed() removes before the comparison.
      EXPECT_EQ(scan.readAllStandardOutput().trimmed().toStdString(),
                tessel::MacRelay::pairURL("Studio", relay.fakes.key).value_or(""));
    }
  }
  {
    FakeRelay relay;
    auto window = makeWindow(relay);
    window->show();
    relay.connectPhone();
    // This state and the next are only saved as images; nothing beyond the saving is checked.
    renderWindow(*window, "onboarding-page1-connected.png");
  }
  {
    FakeRelay relay;
    auto window = makeWindow(relay, [] { return false; });
    window->show();
    renderWindow(*window, "onboarding-page1-no-typing.png");
  }
}

} // namespace
} // namespace quillon
