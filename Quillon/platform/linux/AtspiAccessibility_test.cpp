#include "Quillon/platform/linux/AtspiAccessibility.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "Quillon/platform/linux/AtspiGate.h"
#include "Quillon/platform/linux/AtspiRoles.h"
#include "Quillon/platform/linux/AtspiTextInsertion.h"
#include "Quillon/testing/fixtures/AtspiTestFixture.h"

namespace quillon {
namespace {

using harness::AtspiDesktopTest;
using harness::FieldsWindow;

TEST(AtspiRoles, NamesRolesInTheRelaysVocabulary) {
  const struct {
    AtspiRole role;
    atspi::RoleHints hints;
    std::optional<std::string> expected;
  } cases[] = {
      {ATSPI_ROLE_ENTRY, {}, "AXTextField"},
      {ATSPI_ROLE_PASSWORD_TEXT, {}, "AXTextField"},
      {ATSPI_ROLE_TEXT, {}, "AXTextField"},
      {ATSPI_ROLE_TEXT, {.multiLine = true}, "AXTextArea"},
      {ATSPI_ROLE_PARAGRAPH, {}, "AXTextArea"},
      {ATSPI_ROLE_DOCUMENT_TEXT, {}, "AXTextArea"},
      {ATSPI_ROLE_COMBO_BOX, {}, "AXComboBox"},
      {ATSPI_ROLE_ENTRY, {.searchField = true}, "AXSearchField"},
      {ATSPI_ROLE_TEXT, {.searchField = true}, "AXSearchField"},
      {ATSPI_ROLE_TEXT, {.multiLine = true, .searchField = true}, "AXTextArea"},
      {ATSPI_ROLE_PUSH_BUTTON, {}, "AXPushButton"},
      {ATSPI_ROLE_CHECK_MENU_ITEM, {}, "AXCheckMenuItem"},
      {ATSPI_ROLE_UNKNOWN, {}, "AXUnknown"},
      {ATSPI_ROLE_INVALID, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "role " << c.role);
    EXPECT_EQ(atspi::relayRoleName(c.role, c.hints), c.expected);
  }
}

TEST(AtspiRoles, ConvertsOffsetsInEachToolkitsUnits) {
  const std::string text = "a😀か\u3099b"; // 1 + 4 + 3 + 3 + 1 bytes
  EXPECT_EQ(atspi::toolkitUnits("Qt").offsets, atspi::TextUnit::utf16);
  EXPECT_EQ(atspi::toolkitUnits("GTK").offsets, atspi::TextUnit::scalar);
  EXPECT_EQ(atspi::toolkitUnits("GTK").insertLength, atspi::TextUnit::byte);
  const struct {
    atspi::TextUnit unit;
    std::size_t length;
    std::size_t offset;
    std::optional<std::size_t> byte;
  } cases[] = {
      {atspi::TextUnit::utf16, 6, 3, 5},
      {atspi::TextUnit::utf16, 6, 2, std::nullopt},
      {atspi::TextUnit::utf16, 6, 6, 12},
      {atspi::TextUnit::utf16, 6, 7, std::nullopt},
      {atspi::TextUnit::scalar, 5, 2, 5},
      {atspi::TextUnit::scalar, 5, 4, 11},
      {atspi::TextUnit::scalar, 5, 6, std::nullopt},
      {atspi::TextUnit::byte, 12, 5, 5},
      {atspi::TextUnit::byte, 12, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.unit) << " @" << c.offset);
    EXPECT_EQ(atspi::lengthIn(c.unit, text), c.length);
    EXPECT_EQ(atspi::byteOffsetOf(c.unit, text, c.offset), c.byte);
  }
}

TEST_F(AtspiDesktopTest, ReportsRoleAndSettabilityOfTheFocusedField) {
  const struct {
    const char* field;
    const char* role;
    bool settable;
  } cases[] = {
      {"area", "AXTextArea", true},
      {"button", "AXPushButton", false},
      {"line", "AXTextField", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    focus(c.field, c.role);
    const auto element = accessibility->focusedElement();
    ASSERT_TRUE(element);
    EXPECT_EQ(element->valueSettable, c.settable);
  }
}

TEST_F(AtspiDesktopTest, FrontmostProcessFollowsApplicationSwitches) {
  EXPECT_EQ(accessibility->frontmostProcess(), window->processId());
  const auto second = startWindow();
  EXPECT_EQ(accessibility->frontmostProcess(), second->processId());

  // Switches between windows that are up, as a click into each: a window that has just started
  // may be activated before its toolkit's accessibility bridge has learnt which events are
  // listened to, and then sends none for it.
  std::vector<std::optional<Accessibility::ProcessId>> activated;
  accessibility->watchApplicationSwitches(
      [&](std::optional<Accessibility::ProcessId> process) { activated.push_back(process); });
  for (const auto& [front, back] :
       {std::pair{window.get(), second.get()}, std::pair{second.get(), window.get()}}) {
    const int process = front->processId();
    ASSERT_EQ(front->command("focus line"), "focused line");
    ASSERT_TRUE(fake::waitFor([&] { return !activated.empty() && activated.back() == process; }));
    EXPECT_EQ(accessibility->frontmostProcess(), process);
    ASSERT_TRUE(waitUntilInactive(*back));
  }
  // The focus follows into the front window.
  const auto element = accessibility->focusedElement();
  ASSERT_TRUE(element);
  EXPECT_EQ(element->role, "AXTextField");
}

// A window whose activation went unheard (its toolkit made its accessible objects only after the
// window became active, as gedit's does when it starts) is in front from the focus it takes.
TEST_F(AtspiDesktopTest, AnApplicationThatTakesTheFocusUnannouncedIsASwitchToIt) {
  std::vector<std::optional<Accessibility::ProcessId>> activated;
  accessibility->watchApplicationSwitches(
      [&](std::optional<Accessibility::ProcessId> process) { activated.push_back(process); });
  ASSERT_TRUE(accessibility->observeFocus(window->processId(), [] {}));
  FieldsWindow late(harness::DesktopSession::shared().launch(QStringLiteral(QUILLON_FIELDS_WINDOW),
                                                             {"--unheard-activation"}));
  ASSERT_TRUE(late.waitUntilReady());
  const int process = late.processId();
  EXPECT_TRUE(fake::waitFor(
      [&] { return std::find(activated.begin(), activated.end(), process) != activated.end(); }));
}

// An application that takes the focus as tracking starts, before its toolkit has heard that anyone
// listens, tells nothing of it (here: it never tells of focus changes). A later look finds
// where the focus went and reports the application as the front one, so that the watcher looks
// at the focus there again.
TEST_F(AtspiDesktopTest, AFocusTakenUnheardAsTrackingStartsIsFoundByALaterLook) {
  FieldsWindow unheard(harness::DesktopSession::shared().launch(
      QStringLiteral(QUILLON_FIELDS_WINDOW), {"--unheard-focus"}));
  ASSERT_TRUE(unheard.waitUntilReady());
  ASSERT_EQ(unheard.command("focus button"), "focused button");
  const int process = unheard.processId();

  AtspiAccessibility starting;
  ASSERT_TRUE(starting.connected());
  std::vector<std::string> rolesSeen;
  starting.watchApplicationSwitches([&](std::optional<Accessibility::ProcessId> front) {
    if (front == process) {
      const auto element = starting.focusedElement();
      rolesSeen.push_back(element && element->role ? *element->role : "none");
    }
  });
  ASSERT_TRUE(fake::waitFor([&] { return starting.frontmostProcess() == process; }));
  ASSERT_EQ(unheard.command("focus line"), "focused line");
  const int lookingMs =
      static_cast<int>(AtspiAccessibility::defaultLateLooks.back().count()) + fake::patientWaitMs;
  EXPECT_TRUE(fake::waitFor([&] { return !rolesSeen.empty() && rolesSeen.back() == "AXTextField"; },
                            lookingMs));

  // Events alone say nothing of it.
  std::vector<std::optional<Accessibility::ProcessId>> heard;
  accessibility->watchApplicationSwitches(
      [&](std::optional<Accessibility::ProcessId> front) { heard.push_back(front); });
  ASSERT_EQ(unheard.command("focus area"), "focused area");
  fake::waitFor([] { return false; }, 1000);
  EXPECT_TRUE(heard.empty());
}

TEST_F(AtspiDesktopTest, ObservesFocusChangesOfTheObservedProcessOnly) {
  const auto other = startWindow();
  int notices = 0;
  ASSERT_TRUE(accessibility->observeFocus(window->processId(), [&] { ++notices; }));

  // Focus moves in the other window first, then in the observed one: only the second counts.
  ASSERT_EQ(other->command("focus area"), "focused area");
  ASSERT_EQ(window->command("focus area"), "focused area");
  ASSERT_TRUE(fake::waitFor([&] { return notices > 0; }));
  const int afterObservedChange = notices;

  accessibility->stopObservingFocus();
  ASSERT_EQ(window->command("focus line"), "focused line");
  int laterNotices = 0;
  ASSERT_TRUE(accessibility->observeFocus(other->processId(), [&] { ++laterNotices; }));
  ASSERT_EQ(other->command("focus line"), "focused line");
  ASSERT_TRUE(fake::waitFor([&] { return laterNotices > 0; }));
  EXPECT_EQ(notices, afterObservedChange);
}

TEST_F(AtspiDesktopTest, FindsFocusSetBeforeTrackingStarted) {
  ASSERT_EQ(window->command("focus area"), "focused area");
  ASSERT_EQ(window->dump()["focus"], "area");
  // A second adapter has seen no event for the window: it has to walk to the focus.
  AtspiAccessibility late;
  ASSERT_TRUE(late.connected());
  ASSERT_TRUE(fake::waitFor([&] {
    const auto element = late.focusedElement();
    return element && element->role == "AXTextArea";
  }));
  EXPECT_EQ(late.frontmostProcess(), window->processId());
}

// A busy application costs one query's bound, and is then asked nothing while its field counts as
// absent. Once it answers again, without any event from it, the focus observer hears of it; with
// no observer, the watcher of application switches learns which application is in front.
TEST_F(AtspiDesktopTest, AnApplicationThatAnswersAgainIsReportedWithoutAnEvent) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds busyFor{1000};
  const int waitMs = static_cast<int>((busyFor + atspi::Gate::retryInterval).count());
  const std::string busy = "busy " + std::to_string(busyFor.count());
  int notices = 0;
  ASSERT_TRUE(accessibility->observeFocus(window->processId(), [&] { ++notices; }));
  ASSERT_EQ(window->command(busy), "busy");
  EXPECT_EQ(accessibility->focusedElement(), std::nullopt);
  const auto again = Clock::now();
  EXPECT_EQ(accessibility->focusedElement(), std::nullopt);
  EXPECT_LT(Clock::now() - again, atspi::callTimeout) << "asked again while set aside";
  EXPECT_EQ(accessibility->whyNoFocusedElement(),
            "no window on the accessibility bus is active (1 application(s) passed over: not "
            "answering)");
  ASSERT_TRUE(fake::waitFor([&] { return notices > 0; }, waitMs));
  EXPECT_TRUE(accessibility->focusedElement().has_value());

  accessibility->stopObservingFocus();
  std::vector<std::optional<Accessibility::ProcessId>> switches;
  accessibility->watchApplicationSwitches(
      [&](std::optional<Accessibility::ProcessId> process) { switches.push_back(process); });
  ASSERT_EQ(window->command(busy), "busy");
  EXPECT_EQ(accessibility->frontmostProcess(), std::nullopt);
  ASSERT_TRUE(fake::waitFor([&] { return !switches.empty(); }, waitMs));
  EXPECT_EQ(switches.back(), window->processId());
}

// An application that lags, busy again and again with a moment's answers in between, stays set
// aside once it relapsed: it would count as answering again only after answering its checks
// promptly for a while, which its moments between spells are too short for. Asked as often as
// phone messages would ask it, it holds up the loop now and then, not for most of the time.
TEST_F(AtspiDesktopTest, AnApplicationThatLagsHoldsUpTheLoopOnlyNowAndThen) {
  using Clock = std::chrono::steady_clock;
  constexpr auto lagging = std::chrono::seconds(6);
  constexpr int busyMs = 350;
  constexpr int spellMs = 400;
  constexpr int askEveryMs = 100;
  Clock::duration blocked{};
  int looks = 0;
  const auto until = Clock::now() + lagging;
  auto nextSpell = Clock::now();
  while (Clock::now() < until) {
    if (Clock::now() >= nextSpell) {
      ASSERT_EQ(window->command("busy " + std::to_string(busyMs)), "busy");
      nextSpell += std::chrono::milliseconds(spellMs);
    }
    const auto start = Clock::now();
    accessibility->focusedElement();
    blocked += Clock::now() - start;
    ++looks;
    fake::waitFor([] { return false; }, askEveryMs);
  }
  std::printf("held up %lld ms in %d looks over %lld s\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(blocked).count()),
              looks, static_cast<long long>(lagging.count()));
  // The first bound, then one for each time it seems steady again, its answers within any
  // second at most one bound in all; 0.4 to 0.8 s seen. Each look also costs a few milliseconds
  // of its own, more on a loaded machine (8 ms a look seen with the tests running six at a
  // time); asked whenever it answered, the application held up the loop 4.5 s.
  constexpr auto lookCost = std::chrono::milliseconds(10);
  EXPECT_LE(blocked, 4 * atspi::callTimeout + std::chrono::milliseconds(300) + looks * lookCost);
}

TEST_F(AtspiDesktopTest, FocusOfAWindowThatClosedIsAbsent) {
  focus("line", "AXTextField");
  ASSERT_TRUE(window->quit());
  ASSERT_TRUE(fake::waitFor([&] { return !accessibility->focusedElement(); }));
  EXPECT_EQ(accessibility->whyNoFocusedElement(), "no window on the accessibility bus is active");
  EXPECT_EQ(accessibility->frontmostProcess(), std::nullopt);
}

// Points the session bus nowhere for one test, and back.
class UnreachableBus {
public:
  UnreachableBus() {
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillon-test-bus", 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
  }
  ~UnreachableBus() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(AtspiAccessibilityWithoutBus, EveryQueryIsAbsentAndNothingAborts) {
  fake::ensureCoreApplication();
  const UnreachableBus unreachable;
  AtspiAccessibility accessibility;
  EXPECT_FALSE(accessibility.connected());
  EXPECT_EQ(accessibility.focusedElement(), std::nullopt);
  EXPECT_EQ(accessibility.whyNoFocusedElement(), "the accessibility bus does not answer");
  EXPECT_EQ(accessibility.frontmostProcess(), std::nullopt);
  EXPECT_FALSE(accessibility.observeFocus(1, [] {}));
  accessibility.watchApplicationSwitches([](std::optional<Accessibility::ProcessId>) {});
  accessibility.stopObservingFocus();
  AtspiTextInsertion insertion(accessibility);
  std::optional<Inserter::AccessibilityOutcome> outcome;
  insertion.insertViaAccessibility("text", [&](auto answer) { outcome = answer; });
  EXPECT_EQ(outcome, Inserter::AccessibilityOutcome::notInserted);
  EXPECT_EQ(insertion.characterCount(), std::nullopt);
}

} // namespace
} // namespace quillon
