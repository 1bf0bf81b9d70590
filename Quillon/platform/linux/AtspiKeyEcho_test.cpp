#include "Quillon/platform/linux/AtspiKeyEcho.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

#include "Quillon/platform/linux/XTestKeyboard.h"
#include "Quillon/testing/fixtures/AtspiTestFixture.h"

namespace quillon {
namespace {

using harness::AtspiDesktopTest;

// Whether the accessibility registry lists this process as listening for text changes (in the
// bus's spelling), which makes every application on the desktop send it theirs.
std::optional<bool> listensForInsertions() {
  DBusConnection* bus = atspi_get_a11y_bus();
  if (bus == nullptr) {
    return std::nullopt;
  }
  const std::string self = dbus_bus_get_unique_name(bus);
  DBusMessage* question =
      dbus_message_new_method_call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                   "org.a11y.atspi.Registry", "GetRegisteredEvents");
  constexpr int answerTimeoutMs = 5000;
  DBusMessage* answer =
      dbus_connection_send_with_reply_and_block(bus, question, answerTimeoutMs, nullptr);
  dbus_message_unref(question);
  if (answer == nullptr) {
    return std::nullopt;
  }
  bool listens = false;
  DBusMessageIter reply;
  DBusMessageIter listeners;
  if (dbus_message_iter_init(answer, &reply) &&
      dbus_message_iter_get_arg_type(&reply) == DBUS_TYPE_ARRAY) {
    dbus_message_iter_recurse(&reply, &listeners);
    while (dbus_message_iter_get_arg_type(&listeners) == DBUS_TYPE_STRUCT) {
      DBusMessageIter listener;
      dbus_message_iter_recurse(&listeners, &listener);
      const char* name = nullptr;
      const char* event = nullptr;
      dbus_message_iter_get_basic(&listener, &name);
      dbus_message_iter_next(&listener);
      dbus_message_iter_get_basic(&listener, &event);
      listens = listens || (name == self && std::string(event).starts_with("Object:TextChanged"));
      dbus_message_iter_next(&listeners);
    }
  }
  dbus_message_unref(answer);
  return listens;
}

// The echo as the keyboard uses it, with what it reported last.
class HeardEcho final : public KeyEcho {
public:
  explicit HeardEcho(AtspiKeyEcho& echo) : echo_(echo) {}

  bool follow(std::string_view typed, Heard heard) override {
    handled = 0;
    return echo_.follow(typed, [this, heard = std::move(heard)](
                                   std::size_t keys, std::optional<std::size_t> wrongKey) {
      handled = keys;
      heard(keys, wrongKey);
    });
  }
  void previousBinding(std::size_t key, char32_t scalar) override {
    echo_.previousBinding(key, scalar);
  }
  bool watchFocus(std::function<void()> left) override { return echo_.watchFocus(std::move(left)); }
  void stop() override { echo_.stop(); }

  std::size_t handled = 0;

private:
  AtspiKeyEcho& echo_;
};

class AtspiKeyEchoTest : public AtspiDesktopTest {};

TEST_F(AtspiKeyEchoTest, ListensOnlyWhileTextsAreTypedAndHearsTheFieldsInsertions) {
  AtspiKeyEcho echo(*accessibility);
  const auto heard = std::make_shared<HeardEcho>(echo);
  XTestKeyboard keyboard(harness::DesktopSession::shared().display(), heard);
  ASSERT_TRUE(keyboard.isConnected());
  EXPECT_EQ(listensForInsertions(), false) << "an idle relay hears the desktop's typing";

  // Each text goes where typing puts it: at the caret, or in place of the selection.
  const struct {
    const char* what;
    const char* placement;
    const char* answer;
    const char* expected;
  } cases[] = {{"at the caret", "caret line 1", "caret line", "w日本語xyz"},
               {"in place of a selection", "select line 1 3", "selected line", "w日本語z"}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    ASSERT_EQ(window->command(R"(set line "wxyz")"), "set line");
    focus("line", "AXTextField");
    ASSERT_EQ(window->command(testCase.placement), testCase.answer);
    std::optional<bool> typed;
    keyboard.typeText("日本語", [&typed](bool asTyped) { typed = asTyped; });
    ASSERT_TRUE(fake::waitFor([&] { return typed.has_value(); }));
    EXPECT_EQ(typed, true);
    EXPECT_EQ(listensForInsertions(), true);
    EXPECT_TRUE(fake::waitFor([&] { return heard->handled == 3; }))
        << heard->handled << " keys heard";
    EXPECT_EQ(window->dump()["line"], testCase.expected);
    // Still known once the typing is over: the text is in the field as typed.
    ASSERT_TRUE(fake::waitFor([&] { return !keyboard.isTyping(); }));
    EXPECT_TRUE(echo.showedEveryKey());
  }
  ASSERT_TRUE(fake::waitFor([&] { return !keyboard.isTyping(); }));

  // It listens on for a while after the last text, in case more come, then stops.
  EXPECT_EQ(listensForInsertions(), true);
  QElapsedTimer sinceStop;
  sinceStop.start();
  constexpr int marginMs = 3000;
  const int lingerMs =
      static_cast<int>(std::chrono::milliseconds(AtspiKeyEcho::listenLinger).count());
  EXPECT_TRUE(fake::waitFor([] { return listensForInsertions() == false; }, lingerMs + marginMs));
  std::printf("stopped listening %lld ms after the last text\n",
              static_cast<long long>(sinceStop.elapsed()));
}

// A field with no editable text, typed into by keys, that gives the focus to the next field on a
// Tab, as a browser's text area does: a text's Tab ends the text there, unacknowledged, and the
// field the focus went to gets none of it. Earlier texts bound the spare keycodes, and no
// character of theirs shows up in a Tab's place.
TEST_F(AtspiKeyEchoTest, ATabThatMovesTheFocusEndsTheTextThere) {
  window = startWindow(Toolkit::qt, {QStringLiteral("--read-only-text")});
  AtspiKeyEcho echo(*accessibility);
  const auto heard = std::make_shared<HeardEcho>(echo);
  XTestKeyboard keyboard(harness::DesktopSession::shared().display(), heard);
  ASSERT_TRUE(keyboard.isConnected());
  const struct {
    const char* before;
    const char* withTab;
    const char* expected;
  } cases[] = {{"ok", "\t", "ok"}, {"ok", "x\ty", "okx"}, {"日本語", "a\tb", "日本語a"}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.withTab);
    ASSERT_EQ(window->command(R"(set line "")"), "set line");
    ASSERT_EQ(window->command(R"(set area "")"), "set area");
    focus("line", "AXTextField");
    std::optional<bool> typed;
    keyboard.typeText(testCase.before, [&typed](bool asTyped) { typed = asTyped; });
    ASSERT_TRUE(fake::waitFor([&] { return typed.has_value(); }));
    ASSERT_TRUE(fake::waitFor([&] { return window->dump()["line"] == testCase.before; }));
    typed.reset();
    keyboard.typeText(testCase.withTab, [&typed](bool asTyped) { typed = asTyped; });
    ASSERT_TRUE(fake::waitFor([&] { return typed.has_value(); }));
    EXPECT_EQ(typed, false);
    ASSERT_TRUE(fake::waitFor([&] { return window->dump()["focus"] == "area"; }));
    // Keys on their way would have come by now.
    fake::waitFor([] { return false; }, 300);
    const nlohmann::json fields = window->dump();
    EXPECT_EQ(fields["line"], testCase.expected);
    EXPECT_EQ(fields["area"], "");
  }
}

// A password field, as a browser shows it: its text reads as bullets, and so do its reports of
// the keys typed into it. Only where its next character goes, its caret, tells which keys it has
// handled.
TEST_F(AtspiKeyEchoTest, HearsTheKeysOfAFieldThatReportsOtherCharactersByItsCaret) {
  window = startWindow(Toolkit::qt, {"--read-only-text"});
  ASSERT_EQ(window->command("password line"), "password line");
  AtspiKeyEcho echo(*accessibility);
  const auto heard = std::make_shared<HeardEcho>(echo);
  XTestKeyboard keyboard(harness::DesktopSession::shared().display(), heard);
  ASSERT_TRUE(keyboard.isConnected());
  focus("line", "AXTextField");
  std::optional<bool> typed;
  keyboard.typeText("pa55😀x", [&typed](bool asTyped) { typed = asTyped; });
  ASSERT_TRUE(fake::waitFor([&] { return typed.has_value(); }));
  EXPECT_EQ(typed, true);
  EXPECT_TRUE(fake::waitFor([&] { return heard->handled == 6; }))
      << heard->handled << " keys heard";
  EXPECT_EQ(window->dump()["line"], "pa55😀x");
  EXPECT_FALSE(echo.showedEveryKey()) << "bullets taken for the text";
}

} // namespace
} // namespace quillon
