/*
 * Checks the status dot on two levels. The plain TEST cases feed tables of worked numbers to the
 * free functions for pulse scale, dot diameter and window placement. The StatusDotTest cases build
 * a whole dot over a fake relay, drive it with phone messages, readiness changes and tray
 * activations, and read back its look, scale, icon, tooltip and panel. Pulses run on the relay's
 * fake scheduler, so time passes only when a test advances it.
 */
#include "Quillon/StatusDot/StatusDot.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "Quillon/StatusDot/DotImage.h"
#include "Quillon/platform/linux/loginitem/XdgLoginItem.h"
#include "Quillon/testing/widgets/WidgetTesting.h"

namespace quillon {
namespace {

using widgettest::FakeRelay;
using Look = StatusDot::Look;
using PanelMode = StatusDot::PanelMode;

// Holds what the dot tests share: the widget application and a temporary home for the login entry.
// Each test makes its relay before its dot, because the panel keeps references to the relay's
// model and trust and must go first.
class StatusDotTest : public testing::Test {
protected:
  // Qt needs a QApplication before the first widget is built, and a dot brings a panel with it.
  void SetUp() override { widgettest::ensureWidgetApplication(); }

  // The login entry lies under home_, which keeps the tests out of the user's own autostart
  // directory. The empty last service is the quit action.
  std::unique_ptr<StatusDot> makeDot(FakeRelay& relay, PanelMode mode = PanelMode::popup) {
    return std::make_unique<StatusDot>(
        *relay.model, *relay.fakes.scheduler,
        PanelServices{*relay.fakes.trust,
                      std::make_shared<XdgLoginItem>(
                          home_.filePath(QStringLiteral("quillon.desktop")).toStdString(),
                          "/usr/bin/quillon"),
                      {}},
        mode);
  }

  // Feeds one newline-ended JSON message into the phone's connection: id 2 and the name return
  // give {"k":"key","id":2,"text":"return"}. The name is not escaped, so it must hold no quote or
  // backslash.
  static void sendKey(fake::FakeConnection& phone, int id, const std::string& name) {
    phone.receive("{\"k\":\"key\",\"id\":" + std::to_string(id) + ",\"text\":\"" + name + "\"}\n");
  }

  // The relay is ready with one phone, whose connection is returned.
  static fake::FakeConnection* readyPhone(FakeRelay& relay) {
    auto* phone = relay.connectPhone();
    relay.setReady(true);
    return phone;
  }

  QTemporaryDir home_;
};

// The expected values follow 1 + 0.35 * sin(pi * t / 0.35). A quarter of the way, at 0.0875 s,
// that is about 1.247; the peak of 1.35 comes at 0.175 s; from 0.35 s on the scale is 1.
TEST(StatusDot, PulseSwellsAndReturnsExactlyToRest) {
  const struct {
    double elapsed;
    double scale;
  } cases[] = {
      {0, 1},   {0.0875, 1 + 0.35 * std::sin(std::numbers::pi / 4)}, {0.175, 1.35}, {0.35, 1},
      {0.5, 1},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(pulseScale(c.elapsed), c.scale, 1e-12) << c.elapsed;
  }
  EXPECT_EQ(pulseScale(0.35), 1.0) << "the last step leaves the dot exactly at rest";
  // Half-way, a ready dot is 13.5 points across and a linked one 9.45.
  EXPECT_NEAR(dotDiameter(Look::ready, pulseScale(0.175)), 13.5, 1e-9);
  // Divided by the peak scale these give the sizes at rest: 13.5 / 1.35 = 10 for ready and 9.45 /
  // 1.35 = 7 for linked.
  EXPECT_NEAR(dotDiameter(Look::linked, pulseScale(0.175)), 9.45, 1e-9);
}

// The panel is centred on the anchor and then pushed inside the available area. For the top bar,
// the anchor's integer centre is 609, so x = 609 - 150 = 459, and y = 4 + 20 = 24 is raised to 28.
// For the bottom bar, 790 + 400 does not fit below, and above it 770 - 400 = 370 is lowered to 760
// - 400 = 360. Where neither side fits, the panel ends at the bottom edge: 500 - 400 = 100.
TEST(StatusDot, PanelGoesUnderTheIconAboveItAtTheBottomAndStaysOnScreen) {
  const QRect screen(0, 0, 1280, 800);
  const QRect belowTopBar(0, 28, 1280, 772);
  const QRect aboveBottomBar(0, 0, 1280, 760);
  const QSize panel(300, 400);
  const struct {
    const char* name;
    QRect anchor;
    QRect available;
    QPoint position;
  } cases[] = {
      {"top bar", {600, 4, 20, 20}, belowTopBar, {459, 28}},
      {"bottom bar", {600, 770, 20, 20}, aboveBottomBar, {459, 360}},
      {"right edge", {1260, 4, 20, 20}, belowTopBar, {980, 28}},
      {"left edge", {2, 4, 20, 20}, belowTopBar, {0, 28}},
      {"pointer mid-screen", {640, 300, 1, 1}, screen, {490, 301}},
      {"too tall either way", {640, 300, 1, 1}, {0, 0, 1280, 500}, {490, 100}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(panelPosition(c.anchor, panel, c.available), c.position) << c.name;
  }
}

// The panel takes the corner farthest from the pointer, 24 points in from the edges: on the full
// screen the right-hand x is 1280 - 300 - 24 = 956 and the lower y is 800 - 400 - 24 = 376. With
// the pointer at x = 640, both sides are equally far and the left one wins.
TEST(StatusDot, ThePanelWindowComesUpAwayFromThePointer) {
  const QRect screen(0, 0, 1280, 800);
  const QRect belowTopBar(0, 28, 1280, 772);
  const QSize panel(300, 400);
  constexpr int margin = 24;
  const struct {
    const char* name = "";
    QPoint pointer;
    QRect available;
    QPoint position;
  } cases[] = {
      // A field mid-screen, left of the middle: the right-hand corners are farther.
      {"pointer mid-left", {500, 300}, screen, {956, 376}},
      {"pointer top-right", {1200, 40}, belowTopBar, {24, 376}},
      {"pointer bottom-left", {40, 780}, screen, {956, 24}},
      {"pointer in the top bar", {640, 10}, belowTopBar, {24, 376}},
      {"a screen smaller than the panel", {10, 10}, {0, 0, 200, 300}, {0, 0}},
  };
  for (const auto& c : cases) {
    const QPoint position = startPanelPosition(panel, c.available, c.pointer, margin);
    EXPECT_EQ(position, c.position) << c.name;
    // A screen no wider than the panel and its margins leaves no place away from the pointer. The
    // 200-point screen is below 300 + 48 = 348 and skips the check.
    if (c.available.width() > panel.width() + 2 * margin) {
      EXPECT_FALSE(QRect(position, panel).contains(c.pointer)) << c.name;
    }
  }
}

// The pair is centred as one block, each window centred vertically by itself. Its width is 440 +
// 24 + 300 = 764, so on 1280 points the first starts at (1280 - 764) / 2 = 258 and the second at
// 258 + 440 + 24 = 722. A negative start becomes the area's edge: (450 - 520) / 2 gives y = 0.
TEST(StatusDot, WindowsSideBySideStayOnTheScreen) {
  const QSize first(440, 520);
  const QSize second(300, 400);
  const struct {
    const char* name;
    QRect available;
    SideBySide places;
  } cases[] = {
      {"room for both", {0, 0, 1280, 800}, {{258, 140}, {722, 200}}},
      {"second screen below a top bar", {1920, 28, 1280, 772}, {{2178, 154}, {2642, 214}}},
      // The second keeps the right edge and covers part of the first.
      {"narrower than the pair", {0, 0, 600, 800}, {{0, 140}, {300, 200}}},
      {"shorter than the first", {0, 0, 1280, 450}, {{258, 0}, {722, 25}}},
  };
  for (const auto& c : cases) {
    const SideBySide places = sideBySide(first, second, c.available, 24);
    EXPECT_EQ(places.first, c.places.first) << c.name;
    EXPECT_EQ(places.second, c.places.second) << c.name;
  }
}

// The relay reaches its state before the dot exists, so this covers what the dot reads at
// construction, not what signals tell it. The second case shows that readiness without a phone
// still counts as off.
TEST_F(StatusDotTest, ShowsTheLookOfTheRelayFromTheStart) {
  const struct {
    int phones;
    bool ready;
    Look look;
    QString label;
  } cases[] = {
      {0, false, Look::off, QStringLiteral("Quillon: つながっていません")},
      {0, true, Look::off, QStringLiteral("Quillon: つながっていません")},
      {2, false, Look::linked, QStringLiteral("Quillon: つながっています")},
      {2, true, Look::ready, QStringLiteral("Quillon: 入力待ち")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label.toStdString());
    FakeRelay relay;
    for (int phone = 0; phone < c.phones; ++phone) {
      relay.connectPhone();
    }
    relay.setReady(c.ready);
    auto dot = makeDot(relay);
    EXPECT_EQ(dot->look(), c.look);
    EXPECT_EQ(dot->scale(), 1);
    EXPECT_EQ(dot->item().toolTip(), c.label);
    const QImage icon = dot->item().icon().pixmap(QSize(18, 18), 1.0).toImage();
    EXPECT_EQ(icon.size(), QSize(18, 18));
    // Pixel (9, 9) is at the middle of the 18-pixel icon: opaque in a disc, not in a ring.
    EXPECT_EQ(icon.pixelColor(9, 9).alpha() == 255, c.look != Look::off)
        << "a ring is hollow, a disc is not";
    EXPECT_FALSE(dot->isPulsing());
  }
}

// Here the dot comes first, so each change must reach it through the model. Losing the phone turns
// it off although readiness was last set to true.
TEST_F(StatusDotTest, FollowsConnectionsAndReadiness) {
  FakeRelay relay;
  auto dot = makeDot(relay);
  auto* phone = relay.connectPhone();
  EXPECT_EQ(dot->look(), Look::linked);
  relay.setReady(true);
  EXPECT_EQ(dot->look(), Look::ready);
  EXPECT_EQ(dot->item().toolTip(), QStringLiteral("Quillon: 入力待ち"));
  phone->cancel();
  EXPECT_EQ(dot->look(), Look::off);
}

TEST_F(StatusDotTest, PulsesAfterAnInsertionAndComesToRest) {
  FakeRelay relay;
  auto* phone = readyPhone(relay);
  auto dot = makeDot(relay);
  auto& clock = *relay.fakes.scheduler;

  FakeRelay::sendText(*phone, 1);
  ASSERT_TRUE(dot->isPulsing());
  EXPECT_EQ(dot->scale(), 1) << "nothing is drawn before the first step";

  clock.advance(StatusDot::pulseInterval);
  EXPECT_NEAR(dot->scale(), pulseScale(StatusDot::pulseInterval), 1e-9);
  clock.advance(0.175 - StatusDot::pulseInterval);
  // The steps need not fall exactly on the peak, so the scale is only required to come close to
  // 1.35.
  EXPECT_GT(dot->scale(), 1.34);
  EXPECT_EQ(dot->look(), Look::ready);

  clock.advance(0.175);
  EXPECT_FALSE(dot->isPulsing());
  EXPECT_EQ(dot->scale(), 1.0);
  // A finished pulse must leave no step scheduled, or the timer would go on without anything to
  // draw.
  EXPECT_EQ(clock.pendingTasks(), 0u);
}

// The second insertion comes 0.1 s into the first pulse. One interval later the scale must be that
// of one interval, not of 0.1 s plus one interval.
TEST_F(StatusDotTest, ASecondInsertionRestartsThePulse) {
  FakeRelay relay;
  auto* phone = readyPhone(relay);
  auto dot = makeDot(relay);
  auto& clock = *relay.fakes.scheduler;

  FakeRelay::sendText(*phone, 1);
  clock.advance(0.1);
  FakeRelay::sendText(*phone, 2);
  clock.advance(StatusDot::pulseInterval);
  EXPECT_NEAR(dot->scale(), pulseScale(StatusDot::pulseInterval), 1e-9) << "from the beginning";

  // One interval has passed since the restart, so this stops one interval short of the end; the
  // next advance completes the full duration.
  clock.advance(StatusDot::pulseDuration - 2 * StatusDot::pulseInterval);
  EXPECT_TRUE(dot->isPulsing());
  EXPECT_GT(dot->scale(), 1);
  clock.advance(StatusDot::pulseInterval);
  EXPECT_FALSE(dot->isPulsing()) << "at rest 0.35 s after the second insertion";
  EXPECT_EQ(dot->scale(), 1.0);
}

// Losing the phone in mid-pulse redraws the dot at once at rest size. The pulse goes on, and its
// next step draws the new look at the pulse's scale.
TEST_F(StatusDotTest, APulseDrawsTheLookOfTheMoment) {
  FakeRelay relay;
  auto* phone = readyPhone(relay);
  auto dot = makeDot(relay);
  FakeRelay::sendText(*phone, 1);
  relay.fakes.scheduler->advance(0.1);

  phone->cancel();
  EXPECT_EQ(dot->look(), Look::off);
  EXPECT_EQ(dot->scale(), 1);
  relay.fakes.scheduler->advance(StatusDot::pulseInterval);
  EXPECT_EQ(dot->look(), Look::off);
  EXPECT_GT(dot->scale(), 1) << "the ring, still scaled";
}

TEST_F(StatusDotTest, ReturnPulsesOtherKeysAndRefusedTextDoNot) {
  FakeRelay relay;
  auto* phone = readyPhone(relay);
  auto dot = makeDot(relay);
  EXPECT_FALSE(dot->isPulsing()) << "no insertion yet, no pulse";

  sendKey(*phone, 1, "left");
  EXPECT_FALSE(dot->isPulsing());
  sendKey(*phone, 2, "return");
  EXPECT_TRUE(dot->isPulsing());
  // One second outlasts the 0.35 s pulse of the return key, so the last check cannot see a
  // leftover.
  relay.fakes.scheduler->advance(1);

  relay.setReady(false);
  FakeRelay::sendText(*phone, 3);
  EXPECT_FALSE(dot->isPulsing()) << "nothing was inserted";
}

// The tray's activated signal is emitted directly, so no tray host is needed.
TEST_F(StatusDotTest, ClickingOpensAndClosesThePanelAsAPopup) {
  FakeRelay relay;
  auto dot = makeDot(relay);
  StatusPanel& panel = dot->panel();
  EXPECT_TRUE(panel.windowFlags().testFlag(Qt::Popup));
  EXPECT_FALSE(panel.isVisible());

  emit dot->item().activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(panel.isVisible());
  // No phone is connected, so showing the panel opens its QR section.
  EXPECT_TRUE(panel.showsQR());
  emit dot->item().activated(QSystemTrayIcon::Trigger);
  EXPECT_FALSE(panel.isVisible());
  // A right click opens it too; a middle click does nothing.
  emit dot->item().activated(QSystemTrayIcon::Context);
  EXPECT_TRUE(panel.isVisible());
  emit dot->item().activated(QSystemTrayIcon::MiddleClick);
  EXPECT_TRUE(panel.isVisible());
}

// In window mode the panel is up from the start, and its title carries the label that the tray
// tooltip would show.
TEST_F(StatusDotTest, WithoutATrayThePanelIsAWindowThatStaysWithinReach) {
  FakeRelay relay;
  auto dot = makeDot(relay, PanelMode::window);
  StatusPanel& panel = dot->panel();
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(panel.windowFlags().testFlag(Qt::Popup));
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("Quillon: つながっていません"));
  EXPECT_FALSE(panel.windowIcon().isNull());

  relay.connectPhone();
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("Quillon: つながっています"));

  // Closing would leave the app running with no way back in; it minimises instead.
  EXPECT_FALSE(panel.close());
  EXPECT_TRUE(panel.isVisible());
}

} // namespace
} // namespace quillon
