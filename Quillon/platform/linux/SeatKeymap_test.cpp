// The keysyms of a keymap by layout, from keymap texts that xkbcommon writes for named layouts,
// as a compositor would send them; the seat's keymap without a compositor and under a headless
// one.

#include "Quillon/platform/linux/SeatKeymap.h"

#include <QCoreApplication>
#include <QStringList>

#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/WaylandSession.h"

namespace quillon {
namespace {

constexpr unsigned long unicodeKeysymBase = 0x01000000;

// A keymap as a virtual keyboard that has typed nothing yet sends it.
constexpr std::string_view keymapWithoutKeys = R"keymap(xkb_keymap {
xkb_keycodes "(unnamed)" { minimum = 8; maximum = 255; };
xkb_types "(unnamed)" { };
xkb_compatibility "(unnamed)" { };
xkb_symbols "(unnamed)" { };
};)keymap";

// The keymap text of the layouts (with their variants, comma-separated like the layouts), as
// xkbcommon writes it from the system's XKB rules; empty when they do not compile.
std::string keymapText(const char* layouts, const char* variants = "") {
  const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
      xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
  const xkb_rule_names names = {"evdev", "pc105", layouts, variants, nullptr};
  const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
      context ? xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
              : nullptr,
      &xkb_keymap_unref);
  if (!keymap) {
    return {};
  }
  const std::unique_ptr<char, decltype(&std::free)> text(
      xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
  return text ? std::string(text.get()) : std::string();
}

TEST(KeysymsByLayout, AUsKeymapHoldsLatinKeysAtEveryLevelAndNoKana) {
  std::string text = keymapText("us");
  ASSERT_FALSE(text.empty()) << "no XKB rules on this system";
  // As a compositor sends it: with the terminating NUL.
  text.push_back('\0');
  const std::optional<LayoutKeysyms> compiled = keysymsByLayout(text);
  ASSERT_TRUE(compiled);
  const LayoutKeysyms& layouts = *compiled;
  ASSERT_EQ(layouts.size(), 1U);

  const struct {
    unsigned long keysym = 0;
    bool held = false;
  } cases[] = {
      {XK_a, true},
      {XK_A, true}, // the second level, with Shift
      {XK_at, true},
      {XK_Return, true},
      {XK_BackSpace, true},
      {XK_Left, true},
      {XK_eacute, false},
      {XK_kana_A, false},
      {unicodeKeysymBase + 0x65E5, false}, // 日
      {unicodeKeysymBase + 0x1F600, false},
      {0x1'0000'0061UL, false}, // beyond 32 bits: not 'a'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keysym);
    EXPECT_EQ(layoutsHold(layouts, c.keysym, std::nullopt), c.held);
    EXPECT_EQ(layoutsHold(layouts, c.keysym, 0), c.held);
    EXPECT_EQ(layoutsHold(layouts, c.keysym, 1), c.held) << "one layout: every index is it";
  }
}

TEST(KeysymsByLayout, TheActiveLayoutDecidesAKeysymThatOnlySomeLayoutsHold) {
  const std::optional<LayoutKeysyms> compiled = keysymsByLayout(keymapText("us,jp", ",kana"));
  ASSERT_TRUE(compiled);
  const LayoutKeysyms& layouts = *compiled;
  ASSERT_EQ(layouts.size(), 2U);

  const struct {
    unsigned long keysym = 0;
    std::optional<std::uint32_t> activeLayout;
    std::optional<bool> held;
  } cases[] = {
      {XK_kana_A, 1, true},
      {XK_kana_A, 0, false},
      {XK_kana_A, 3, true}, // wraps into the second layout
      {XK_kana_A, std::nullopt, std::nullopt},
      {XK_a, 0, true},
      {XK_a, 1, false},
      {XK_a, std::nullopt, std::nullopt},
      // Keys that the second layout leaves out keep the first's keysyms there.
      {XK_Return, 1, true},
      {XK_Return, std::nullopt, true},
      {unicodeKeysymBase + 0x65E5, 1, false},
      {unicodeKeysymBase + 0x65E5, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.keysym << " in layout " << c.activeLayout.value_or(99));
    EXPECT_EQ(layoutsHold(layouts, c.keysym, c.activeLayout), c.held);
  }
}

TEST(KeysymsByLayout, AKeymapThatDoesNotCompileTellsNothingAndOneWithoutKeysHoldsNothing) {
  for (const std::string& text :
       {std::string(), std::string("xkb_keymap {"), keymapText("us").substr(0, 200)}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(keysymsByLayout(text), std::nullopt);
  }

  const std::optional<LayoutKeysyms> layouts = keysymsByLayout(keymapWithoutKeys);
  ASSERT_TRUE(layouts);
  EXPECT_TRUE(layouts->empty());
  EXPECT_EQ(layoutsHold(*layouts, XK_a, std::nullopt), false);
  EXPECT_EQ(layoutsHold(*layouts, XK_a, 0), false);
}

TEST(SeatKeymap, KnowsNothingWithoutACompositor) {
  const SeatKeymap missing("quillon-no-such-wayland-display");
  EXPECT_FALSE(missing.isConnected());
  EXPECT_EQ(missing.holds(XK_a), std::nullopt);

  // An X11 session: no WAYLAND_DISPLAY, and no guess at wayland-0.
  const char* fromEnvironment = std::getenv("WAYLAND_DISPLAY");
  const std::string saved = fromEnvironment != nullptr ? fromEnvironment : "";
  unsetenv("WAYLAND_DISPLAY");
  const SeatKeymap unset;
  EXPECT_FALSE(unset.isConnected());
  EXPECT_EQ(unset.holds(XK_a), std::nullopt);
  if (fromEnvironment != nullptr) {
    setenv("WAYLAND_DISPLAY", saved.c_str(), 1);
  }
}

TEST(SeatKeymap, FollowsTheKeymapOfTheKeyboardThatTypes) {
  int argc = 1;
  char name[] = "wayland_tests";
  char* argv[] = {name};
  const QCoreApplication application(argc, argv);
  const harness::WaylandSession session;
  if (!session.available()) {
    GTEST_SKIP() << "no headless Wayland compositor: " << session.whyNot();
  }
  const SeatKeymap keymap(session.display());
  EXPECT_TRUE(keymap.isConnected());
  ASSERT_TRUE(fake::waitFor([&] { return keymap.holds(XK_Return).has_value(); }))
      << "the seat's keymap arrives on the loop";

  // Another client's virtual keyboard types: the seat takes its keymap, which holds exactly
  // what it typed.
  ASSERT_TRUE(session.typeAsUser({QStringLiteral("aあ")}));
  ASSERT_TRUE(fake::waitFor([&] { return keymap.holds(unicodeKeysymBase + 0x3042) == true; }));
  EXPECT_EQ(keymap.holds(XK_a), true);
  EXPECT_EQ(keymap.holds(XK_kana_A), false);
  EXPECT_EQ(keymap.holds(unicodeKeysymBase + 0x65E5), false);
}

} // namespace
} // namespace quillon
