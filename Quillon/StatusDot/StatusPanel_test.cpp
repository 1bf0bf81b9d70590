/*
 * Tests the status panel over a fake relay, from the bare status-line rule up to rendered
 * pictures. Each test builds a relay and then a panel, changes the relay or clicks a widget, and
 * reads the result from the widgets, the fakes' counters or the login entry on disk. Widgets are
 * found by object name, so the names set in the panel's builders must match those used here. The
 * rendering test saves a picture of each state and scans the QR code in one of them.
 */
#include "Quillon/StatusDot/StatusPanel.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Quillon/SharedWidgets/DotMark.h"
#include "Quillon/SharedWidgets/Pill.h"
#include "Quillon/SharedWidgets/QrView.h"
#include "Quillon/platform/linux/loginitem/XdgLoginItem.h"
#include "Quillon/testing/widgets/WidgetTesting.h"
#include "TesselCore/relay/Pairing.h"

namespace quillon {
namespace {

using widgettest::FakeRelay;

// The expected status lines are written out again here, so a change of wording in statusLine() has
// to be made in both places.
const QString noTrust = QStringLiteral("アクセシビリティの許可が要ります");
const QString noPhone = QStringLiteral("iPhone はつながっていません");
const QString ready = QStringLiteral("入力待ち。話すとここに入ります");
const QString notReady = QStringLiteral("文字を入れる所をクリックしてください");

// Gives each test a temporary home for the login entry and a counter for the quit action.
class StatusPanelTest : public testing::Test {
protected:
  void SetUp() override {
    widgettest::ensureWidgetApplication();
    // The login entry needs a private directory; without one the test stops before it builds a
    // panel.
    ASSERT_TRUE(home_.isValid());
  }

  // Each call makes a new item for the same path. A test can thus check the entry on disk through
  // an item that the panel does not share.
  XdgLoginItem loginItem() const {
    return {home_.filePath(QStringLiteral("autostart/quillon.desktop")).toStdString(),
            "/usr/bin/quillon"};
  }

  // The panel refers to the relay and its quit action to this fixture, so both must outlive it;
  // tests keep the panel as a local made after the relay.
  std::unique_ptr<StatusPanel> makePanel(FakeRelay& relay) {
    return std::make_unique<StatusPanel>(
        *relay.model, PanelServices{*relay.fakes.trust, std::make_shared<XdgLoginItem>(loginItem()),
                                    [this] { ++quits_; }});
  }

  // Looks through all levels of children, and both type and name must match. ASSERT_NE works only
  // in functions that return void, so a missing widget is recorded with EXPECT_NE.
  template <class Widget> static Widget& child(StatusPanel& panel, const char* name) {
    auto* widget = panel.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }

  static QString statusText(StatusPanel& panel) {
    return child<QLabel>(panel, "statusLine").text();
  }
  // Asks isHidden() because isVisible() is false for every child while the panel itself has not
  // been shown, as in most tests that use this. refresh() hides the row around the button and not
  // the button, so the parent is checked too.
  static bool trustButtonShows(StatusPanel& panel) {
    return !child<Pill>(panel, "trustButton").isHidden() &&
           !child<Pill>(panel, "trustButton").parentWidget()->isHidden();
  }
  // Ends the dot mark's spring, as time would.
  static void settle(StatusPanel& panel) {
    auto& spring = panel.findChild<DotMark*>()->fillAnimation();
    spring.setCurrentTime(spring.duration());
  }

  QTemporaryDir home_;
  int quits_ = 0;
};

// The conflicting rows show the order: missing trust wins over two phones and a ready field, and a
// missing phone wins over readiness.
TEST(StatusPanel, StatusLineTakesTheFirstRuleThatHolds) {
  const struct {
    bool trusted;
    int connected;
    bool ready;
    QString line;
  } cases[] = {
      {false, 0, false, noTrust}, {false, 2, true, noTrust}, {true, 0, false, noPhone},
      {true, 0, true, noPhone},   {true, 1, true, ready},    {true, 2, false, notReady},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(statusLine(c.trusted, c.connected, c.ready), c.line)
        << c.trusted << " " << c.connected << " " << c.ready;
  }
}

TEST_F(StatusPanelTest, FollowsTheRelayLive) {
  // The relay starts without trust. The panel is not shown in this test, so all updates come
  // through the model's signals.
  FakeRelay relay(false);
  auto panel = makePanel(relay);
  auto& mark = *panel->findChild<DotMark*>();
  EXPECT_EQ(statusText(*panel), noTrust);
  EXPECT_TRUE(trustButtonShows(*panel));
  EXPECT_FALSE(mark.filled());
  EXPECT_EQ(mark.markSize(), 34);

  // Trust stays missing whatever the phones do.
  auto* phone = relay.connectPhone();
  relay.setReady(true);
  EXPECT_EQ(statusText(*panel), noTrust);
  EXPECT_TRUE(trustButtonShows(*panel));
  EXPECT_TRUE(mark.filled());

  // The user grants it; the next verdict reads it again.
  relay.fakes.trust->trusted = true;
  relay.setReady(false);
  EXPECT_EQ(statusText(*panel), notReady);
  EXPECT_FALSE(trustButtonShows(*panel));
  relay.setReady(true);
  EXPECT_EQ(statusText(*panel), ready);

  // Readiness was last set to true, yet the line must now speak of the missing phone.
  phone->cancel();
  EXPECT_EQ(statusText(*panel), noPhone);
  EXPECT_FALSE(mark.filled());
  EXPECT_EQ(panel->width(), StatusPanel::panelWidth);
}

// Follows a click through requestTrust(): each one must add one request and one readiness check,
// whatever the answer is.
TEST_F(StatusPanelTest, TrustButtonAsksTheDesktopStoresTheAnswerAndChecksAgain) {
  FakeRelay relay(false);
  auto panel = makePanel(relay);
  const int checksBefore = relay.fakes.watcher->checks;

  // Refused: the button stays.
  child<Pill>(*panel, "trustButton").click();
  EXPECT_EQ(relay.fakes.trust->requests, 1);
  EXPECT_FALSE(relay.model->trusted());
  EXPECT_EQ(relay.fakes.watcher->checks, checksBefore + 1);
  EXPECT_TRUE(trustButtonShows(*panel));

  // Granted at the prompt: the button goes at once and readiness is checked.
  const int heightWithButton = panel->height();
  // Changing the fake alone does not tell the model; the click makes the panel read the answer.
  relay.fakes.trust->trusted = true;
  child<Pill>(*panel, "trustButton").click();
  EXPECT_EQ(relay.fakes.trust->requests, 2);
  EXPECT_TRUE(relay.model->trusted());
  EXPECT_EQ(relay.fakes.watcher->checks, checksBefore + 2);
  EXPECT_FALSE(trustButtonShows(*panel));
  // The hidden trust row no longer counts in fitHeight(), so the fixed height shrinks in the same
  // call.
  EXPECT_LT(panel->height(), heightWithButton) << "the panel is as tall as its content";
}

// Showing the panel without a phone opens the section each time, so a collapse by the user holds
// only until the panel is shown again.
TEST_F(StatusPanelTest, QrSectionOpensWheneverShownWithoutAPhone) {
  FakeRelay relay;
  auto panel = makePanel(relay);
  auto& toggle = child<QToolButton>(*panel, "qrToggle");
  EXPECT_FALSE(panel->showsQR());

  panel->show();
  EXPECT_TRUE(panel->showsQR());
  EXPECT_TRUE(child<QrView>(*panel, "qrCode").isVisible());
  toggle.click();
  EXPECT_FALSE(panel->showsQR());
  EXPECT_FALSE(child<QrView>(*panel, "qrCode").isVisible());

  panel->hide();
  panel->show();
  EXPECT_TRUE(panel->showsQR()) << "no phone: the code opens again";
}

// With a phone connected, showEvent() leaves the section alone. Both states are carried through a
// hide and a show, because a test of one state could pass by a fixed default.
TEST_F(StatusPanelTest, QrSectionKeepsTheUsersChoiceWhileAPhoneIsConnected) {
  FakeRelay relay;
  auto panel = makePanel(relay);
  auto& toggle = child<QToolButton>(*panel, "qrToggle");
  relay.connectPhone();

  panel->show();
  EXPECT_FALSE(panel->showsQR());
  toggle.click();
  EXPECT_TRUE(panel->showsQR());
  panel->hide();
  panel->show();
  EXPECT_TRUE(panel->showsQR());

  toggle.click();
  panel->hide();
  panel->show();
  EXPECT_FALSE(panel->showsQR()) << "collapsed stays collapsed across reopenings";
}

TEST_F(StatusPanelTest, WithoutAKeyTheQrSectionIsEmptyUnderItsLabel) {
  // The second argument leaves the relay without a key, so there is no pairing URL to draw.
  FakeRelay relay(true, false);
  auto panel = makePanel(relay);
  panel->show();
  EXPECT_TRUE(panel->showsQR());
  // Neither the code nor its caption is built at all, which is why the lookup expects null and not
  // a hidden widget.
  EXPECT_EQ(panel->findChild<QrView*>(), nullptr);
  EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("qrCaption")), nullptr);
  EXPECT_TRUE(child<QToolButton>(*panel, "qrToggle").isVisible());
}

// The entry is written by hand in each form and read through a new panel. A file that exists is
// not enough: Hidden=true or the autostart switch set to false leaves the box unticked.
TEST_F(StatusPanelTest, LoginCheckboxStartsTickedOnlyForAnEnabledEntry) {
  const struct {
    const char* name;
    const char* entry; // null: none
    bool ticked;
  } cases[] = {
      {"no entry", nullptr, false},
      {"enabled", "[Desktop Entry]\nType=Application\nExec=quillon\n", true},
      {"hidden", "[Desktop Entry]\nExec=quillon\nHidden=true\n", false},
      {"switched off", "[Desktop Entry]\nExec=quillon\nX-GNOME-Autostart-enabled=false\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path entry = loginItem().entry();
    // All cases share one path, so the entry of the case before must go. Removing a file that does
    // not exist is not an error.
    std::filesystem::remove(entry);
    if (c.entry != nullptr) {
      // QFile does not create missing directories, and the autostart directory does not exist at
      // first.
      std::filesystem::create_directories(entry.parent_path());
      // The file closes at the end of this block, so its content is on disk before the panel reads
      // it.
      QFile file(QString::fromStdString(entry.string()));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.entry);
    }
    FakeRelay relay;
    auto panel = makePanel(relay);
    EXPECT_EQ(child<QCheckBox>(*panel, "loginCheckbox").isChecked(), c.ticked);
    EXPECT_EQ(panel->login(), c.ticked);
    // Reading the value writes nothing.
    EXPECT_EQ(std::filesystem::exists(entry), c.entry != nullptr);
  }
}

// Ticking writes the entry and unticking removes the file itself, as the existence check shows.
TEST_F(StatusPanelTest, LoginCheckboxSwitchesTheEntryAndKeepsTheUsersChoiceOnFailure) {
  FakeRelay relay;
  auto panel = makePanel(relay);
  auto& box = child<QCheckBox>(*panel, "loginCheckbox");
  box.click();
  EXPECT_TRUE(loginItem().isEnabled());
  box.click();
  EXPECT_FALSE(std::filesystem::exists(loginItem().entry()));

  // Where the entry cannot be written, the box still shows what the user chose.
  QFile blocker(home_.filePath(QStringLiteral("blocked")));
  // A plain file named blocked stands where the entry's directory would have to be. That makes
  // writing fail for every user, even one whom file permissions would not stop.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  StatusPanel blocked(
      *relay.model,
      PanelServices{*relay.fakes.trust,
                    std::make_shared<XdgLoginItem>(
                        home_.filePath(QStringLiteral("blocked/q.desktop")).toStdString(),
                        "/usr/bin/quillon"),
                    {}});
  auto& blockedBox = child<QCheckBox>(blocked, "loginCheckbox");
  blockedBox.click();
  EXPECT_TRUE(blockedBox.isChecked());
  // login() must agree with the box although nothing was written.
  EXPECT_TRUE(blocked.login());
}

TEST_F(StatusPanelTest, QuitButtonEndsTheApp) {
  FakeRelay relay;
  auto panel = makePanel(relay);
  child<QPushButton>(*panel, "quitButton").click();
  EXPECT_EQ(quits_, 1);
}

TEST_F(StatusPanelTest, ShowsThePeerNameAsPlainText) {
  // The name holds a tag and an ampersand, which would look different if the label took it as
  // markup.
  FakeRelay relay(true, true, "<b>Studio</b> & Co");
  auto panel = makePanel(relay);
  auto& name = child<QLabel>(*panel, "peerName");
  EXPECT_EQ(name.text(), QStringLiteral("<b>Studio</b> & Co"));
  // text() returns the raw string in either format, so the format needs a check of its own.
  EXPECT_EQ(name.textFormat(), Qt::PlainText);
  // The panel's font sizes are pixel sizes, so nameFontSize appears here as 15.
  EXPECT_EQ(name.font().pixelSize(), 15);
  EXPECT_EQ(name.font().weight(), QFont::DemiBold);
}

// Rendering: one PNG per state, for review, and the code in it must scan.
class StatusPanelRendering : public StatusPanelTest {
protected:
  // The order matters: showing the panel runs showEvent(), which may open the QR section and
  // change the height, and settling the mark keeps the picture from catching its animation
  // half-way. The picture is also returned for checks on its pixels.
  QImage renderPanel(StatusPanel& panel, const char* file) {
    panel.show();
    settle(panel);
    const QImage image = widgettest::render(panel, renderRatio, panel.palette().window().color());
    EXPECT_TRUE(widgettest::savePng(image, QUILLON_RENDER_DIRECTORY, QString::fromLatin1(file)));
    return image;
  }

  // Pixels per point: the 300-point panel becomes 600 pixels wide.
  static constexpr double renderRatio = 2;
};

// Each block has its own relay and panel, so no state carries over from one picture to the next.
TEST_F(StatusPanelRendering, EachStateAndAScannableCode) {
  {
    FakeRelay relay(false);
    auto panel = makePanel(relay);
    renderPanel(*panel, "panel-untrusted.png");
  }
  {
    FakeRelay relay;
    auto panel = makePanel(relay);
    const QImage image = renderPanel(*panel, "panel-off.png");
    EXPECT_EQ(image.width(), StatusPanel::panelWidth * renderRatio);

    // QR modules are copied, never blended: only black and white pixels in the code.
    auto& code = child<QrView>(*panel, "qrCode");
    // The position is in points and the picture in pixels, so it is multiplied by the ratio below.
    // The code covers 168 * 2 = 336 pixels each way.
    const QPoint origin = code.mapTo(panel.get(), QPoint(0, 0));
    int grey = 0;
    for (int y = 0; y < StatusPanel::qrSide * renderRatio; ++y) {
      for (int x = 0; x < StatusPanel::qrSide * renderRatio; ++x) {
        const int level =
            qGray(image.pixel(origin.x() * renderRatio + x, origin.y() * renderRatio + y));
        // The comparison adds 1 for each pixel that is neither pure black nor pure white.
        grey += level != 0 && level != 255;
      }
    }
    EXPECT_EQ(grey, 0);

    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty()) {
      GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    }
    // The scan reads the saved PNG and not the image in memory. The raw option makes zbarimg print
    // the content without a prefix for the code's type.
    QProcess scan;
    scan.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"),
                         QStringLiteral(QUILLON_RENDER_DIRECTORY "/panel-off.png")});
    ASSERT_TRUE(scan.waitForFinished());
    // The expected URL is built from the relay's key and the name Studio, which the relay has
    // unless a test gives another.
    const auto url = tessel::MacRelay::pairURL("Studio", relay.fakes.key);
    ASSERT_TRUE(url);
    // zbarimg ends its output with a newline, which trimmed() removes before the comparison.
    EXPECT_EQ(scan.readAllStandardOutput().trimmed().toStdString(), *url);
  }
  {
    FakeRelay relay;
    // With a phone connected before the panel is shown, the QR section stays closed in this
    // picture and the next.
    relay.connectPhone();
    auto panel = makePanel(relay);
    renderPanel(*panel, "panel-connected.png");
  }
  {
    FakeRelay relay;
    relay.connectPhone();
    relay.setReady(true);
    auto panel = makePanel(relay);
    renderPanel(*panel, "panel-ready.png");
  }
}

} // namespace
} // namespace quillon
