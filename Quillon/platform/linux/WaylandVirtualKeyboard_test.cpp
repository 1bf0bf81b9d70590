#include "Quillon/platform/linux/WaylandVirtualKeyboard.h"

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/FieldsWindow.h"
#include "Quillon/testing/ServiceProcess.h"
#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/WaylandSession.h"
#include "Quillon/testing/fixtures/TypingChecks.h"
#include "TesselCore/base/Scalars.h"

namespace quillon {
namespace {

using fake::waitFor;
using namespace std::string_literals;
using harness::FieldsWindow;

// Generous: the window runs under the sanitizers on a shared machine.
constexpr int windowTimeoutMs = 20'000;

TEST(WaylandTypingKeymap, EveryKeycodeTypesItsKeysymWhateverTheModifiers) {
  const std::map<int, unsigned long> bindings = {
      {9, 'a'}, {10, 'A'}, {11, 0x1003042}, {12, 0x101F600}, {36, XKB_KEY_Return}, {255, ' '},
  };
  const std::string text = WaylandTyping::keymapText(bindings);
  // The compositor compiles it with the system's XKB data, which it includes.
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  ASSERT_NE(context, nullptr);
  xkb_keymap* keymap = xkb_keymap_new_from_string(context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  ASSERT_NE(keymap, nullptr) << text;
  xkb_state* state = xkb_state_new(keymap);
  const xkb_mod_mask_t shiftAndLock = (1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT)) |
                                      (1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CAPS));
  for (const xkb_mod_mask_t modifiers : {0u, shiftAndLock}) {
    xkb_state_update_mask(state, modifiers, 0, 0, 0, 0, 0);
    for (const auto& [keycode, keysym] : bindings) {
      SCOPED_TRACE(keycode);
      EXPECT_EQ(xkb_state_key_get_one_sym(state, static_cast<xkb_keycode_t>(keycode)), keysym);
    }
  }
  std::array<char, 8> typed{};
  xkb_state_key_get_utf8(state, 12, typed.data(), typed.size());
  EXPECT_STREQ(typed.data(), "😀");
  // Keycodes without a binding type nothing.
  EXPECT_EQ(xkb_state_key_get_one_sym(state, 13), static_cast<xkb_keysym_t>(XKB_KEY_NoSymbol));
  xkb_state_unref(state);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
}

TEST(WaylandVirtualKeyboardWithoutCompositor, TypesNothingAndPressesNothing) {
  fake::ensureCoreApplication();
  WaylandVirtualKeyboard keyboard("/nonexistent/wayland-0");
  EXPECT_FALSE(keyboard.isConnected());
  std::optional<bool> typed;
  keyboard.typeText("text", [&typed](bool asTyped) { typed = asTyped; });
  EXPECT_FALSE(typed.has_value()); // never before typeText returns
  ASSERT_TRUE(waitFor([&] { return typed.has_value(); }));
  EXPECT_FALSE(*typed);
  EXPECT_FALSE(keyboard.pressKey("return"));
}

class WaylandVirtualKeyboardTest : public ::testing::Test {
protected:
  explicit WaylandVirtualKeyboardTest(bool xwayland = false) : session_(xwayland) {}

  void SetUp() override {
    if (!session_.available()) {
      GTEST_SKIP() << "no headless Wayland compositor: " << session_.whyNot();
    }
    fake::ensureCoreApplication();
    keyboard_ = std::make_unique<WaylandVirtualKeyboard>(session_.display());
    ASSERT_TRUE(keyboard_->isConnected());
  }

  // Starts the fields window on the compositor (Qt's Wayland platform) and focuses a field.
  std::unique_ptr<FieldsWindow> startWindow(const std::string& field) {
    auto window =
        std::make_unique<FieldsWindow>(session_.launch(QStringLiteral(QUILLON_FIELDS_WINDOW)));
    EXPECT_TRUE(window->waitUntilReady());
    EXPECT_EQ(window->command("focus " + field), "focused " + field);
    return window;
  }

  bool typeAndWait(const std::string& text) {
    std::optional<bool> typed;
    keyboard_->typeText(text, [&typed](bool asTyped) { typed = asTyped; });
    return waitFor([&] { return typed.has_value(); }, windowTimeoutMs) && *typed;
  }

  // Asks for the field's text until it is `expected`; false at the timeout.
  bool waitForField(FieldsWindow& window, const std::string& field, const std::string& expected) {
    return waitFor(
        [&] {
          last_ = window.dump().value(field, "");
          return last_ == expected;
        },
        windowTimeoutMs);
  }

  harness::WaylandSession session_;
  std::unique_ptr<WaylandVirtualKeyboard> keyboard_;
  std::string last_;
};

TEST_F(WaylandVirtualKeyboardTest, TypesJapaneseEmojiAndLineBreaksExactlyIntoANativeField) {
  const auto window = startWindow("area");
  // A CR LF pair is one line break, a lone CR or LF one each, a tab a Tab; a NUL is dropped.
  const std::string text = "日本語 かな カナ 😀𠮷 Ünïcödé\r\nnext\nline\0x\rend"s;
  ASSERT_TRUE(typeAndWait(text));
  EXPECT_TRUE(waitForField(*window, "area", "日本語 かな カナ 😀𠮷 Ünïcödé\nnext\nlinex\nend"))
      << last_;
}

TEST_F(WaylandVirtualKeyboardTest, PressesTheSixNamedKeysAndNothingElse) {
  const auto window = startWindow("area");
  ASSERT_TRUE(typeAndWait("ab"));
  // Left, Left, Right, Return, Up, Down, Delete: "ab" becomes "a" + "\n" + "b" less the "\n".
  for (const char* name : {"left", "left", "right", "return", "up", "down", "delete"}) {
    ASSERT_TRUE(keyboard_->pressKey(name)) << name;
  }
  for (const char* name : {"Return", "backspace", "tab", "", "enter"}) {
    EXPECT_FALSE(keyboard_->pressKey(name)) << name;
  }
  ASSERT_TRUE(typeAndWait("c"));
  EXPECT_TRUE(waitForField(*window, "area", "acb")) << last_;
}

TEST_F(WaylandVirtualKeyboardTest, AWindowThatLagsThroughRebindingStillGetsEveryCharacter) {
  const auto window = startWindow("line");
  // More different characters than there are keycodes, so that keycodes carry other
  // characters before the window has read a single key.
  std::string text;
  for (char32_t scalar = 0x4E00; scalar < 0x4E00 + 300; ++scalar) {
    text += tessel::fromScalar(scalar);
  }
  text += "一丁end";
  ::kill(window->processId(), SIGSTOP);
  const bool typed = typeAndWait(text);
  ::kill(window->processId(), SIGCONT);
  ASSERT_TRUE(typed);
  EXPECT_TRUE(waitForField(*window, "line", text)) << last_;
}

// The same keyboard typing into an X client under the compositor's X server, which takes each
// keymap the compositor hands it and tells its clients to fetch it anew.
TEST_F(WaylandVirtualKeyboardTest, ADoneCallBackMayDestroyTheKeyboard) {
  harness::expectADoneCallBackMayDestroyTheKeyboard(std::move(keyboard_));
}

class XwaylandKeyboardTest : public WaylandVirtualKeyboardTest {
protected:
  XwaylandKeyboardTest() : WaylandVirtualKeyboardTest(true) {}
};

TEST_F(XwaylandKeyboardTest, AnXClientThatStallsMidwayStillGetsEveryCharacter) {
  harness::EnvironmentChanges x11;
  x11.change("QT_QPA_PLATFORM", "xcb");
  x11.change("DISPLAY", session_.xDisplay());
  const auto window = startWindow("line");
  ASSERT_TRUE(typeAndWait("warm-up ウォームアップ"));
  ASSERT_TRUE(waitForField(*window, "line", "warm-up ウォームアップ")) << last_;
  ASSERT_EQ(window->command("set line \"\""), "set line");

  // More different characters than there are keycodes: keycodes are bound anew while the
  // client, stopped for a moment, still has presses to read.
  std::string text;
  for (char32_t scalar = 0x4E00; scalar < 0x4E00 + 300; ++scalar) {
    text += tessel::fromScalar(scalar);
  }
  text += "一丁end";
  std::thread stall([process = window->processId()] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(process, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(process, SIGCONT);
  });
  const bool typed = typeAndWait(text);
  stall.join();
  ASSERT_TRUE(typed);
  EXPECT_TRUE(waitForField(*window, "line", text)) << last_;
}

} // namespace
} // namespace quillon
