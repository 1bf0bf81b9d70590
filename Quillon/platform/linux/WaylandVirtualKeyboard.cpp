#include "Quillon/platform/linux/WaylandVirtualKeyboard.h"

#include <QLoggingCategory>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Quillon/platform/linux/KeycodePool.h"
#include "Quillon/platform/linux/Keysyms.h"
#include "Quillon/platform/linux/PlatformLog.h"
#include "Quillon/platform/linux/SyntheticInput.h"
#include "Quillon/platform/linux/TypingQueue.h"
#include "Quillon/platform/linux/WaylandConnection.h"
#include "TesselCore/base/FileDescriptor.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace quillon {
namespace {

using Clock = std::chrono::steady_clock;
using KeySym = unsigned long;

// XKB numbers a key by its evdev code plus 8; the protocol's key events carry the evdev code.
constexpr int evdevToXkb = 8;
constexpr int firstKeycode = 9;
constexpr int lastKeycode = 255;

// Keys that stay on their usual keycodes in every keymap: what applications and Xwayland know
// them by. The named keys, and Return and Tab as texts type them.
struct FixedKey {
  KeySym keysym;
  int evdevCode;
};
constexpr std::array<FixedKey, 7> fixedKeys = {{
    {XKB_KEY_Return, KEY_ENTER},
    {XKB_KEY_Tab, KEY_TAB},
    {XKB_KEY_BackSpace, KEY_BACKSPACE},
    {XKB_KEY_Left, KEY_LEFT},
    {XKB_KEY_Right, KEY_RIGHT},
    {XKB_KEY_Up, KEY_UP},
    {XKB_KEY_Down, KEY_DOWN},
}};

std::optional<int> fixedKeycodeFor(KeySym keysym) {
  const auto key = std::find_if(fixedKeys.begin(), fixedKeys.end(),
                                [keysym](const FixedKey& fixed) { return fixed.keysym == keysym; });
  if (key == fixedKeys.end()) {
    return std::nullopt;
  }
  return key->evdevCode + evdevToXkb;
}

// The keycodes that carry the texts' characters: all but the fixed keys'.
std::vector<int> textKeycodes() {
  std::vector<int> keycodes;
  for (int keycode = firstKeycode; keycode <= lastKeycode; ++keycode) {
    if (std::none_of(fixedKeys.begin(), fixedKeys.end(), [keycode](const FixedKey& fixed) {
          return fixed.evdevCode + evdevToXkb == keycode;
        })) {
      keycodes.push_back(keycode);
    }
  }
  return keycodes;
}

std::uint32_t millisecondsNow() {
  const auto since =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
  // The protocol's clock is milliseconds in 32 bits that wrap; only differences count.
  return static_cast<std::uint32_t>(since.count());
}

} // namespace

namespace WaylandTyping {

std::string keymapText(const std::map<int, unsigned long>& keysymOfKeycode) {
  std::string keycodes;
  std::string symbols;
  for (const auto& [keycode, keysym] : keysymOfKeycode) {
    const std::string name = "<K" + std::to_string(keycode) + ">";
    keycodes += "    " + name + " = " + std::to_string(keycode) + ";\n";
    std::array<char, 64> keysymName{};
    if (xkb_keysym_get_name(static_cast<xkb_keysym_t>(keysym), keysymName.data(),
                            keysymName.size()) <= 0) {
      continue;
    }
    symbols += "    key " + name + " { type = \"QUILLON_ONE_LEVEL\", symbols[Group1] = [ " +
               keysymName.data() + " ] };\n";
  }
  return "xkb_keymap {\n"
         "  xkb_keycodes \"quillon\" {\n"
         "    minimum = " +
         std::to_string(firstKeycode - 1) + ";\n    maximum = " + std::to_string(lastKeycode) +
         ";\n" + keycodes +
         "  };\n"
         // The standard types and compatibility rules, which X servers (Xwayland) require of a
         // keymap they take, and a type of one level that counts Shift and Lock as used up by
         // it: a client's Caps Lock does not make a lower-case keysym upper case.
         "  xkb_types \"quillon\" {\n"
         "    include \"complete\"\n"
         "    type \"QUILLON_ONE_LEVEL\" {\n"
         "      modifiers = Shift+Lock;\n"
         "      map[Shift] = Level1;\n"
         "      map[Lock] = Level1;\n"
         "      level_name[Level1] = \"Any\";\n"
         "    };\n"
         "  };\n"
         "  xkb_compatibility \"quillon\" {\n"
         "    include \"complete\"\n"
         "  };\n"
         "  xkb_symbols \"quillon\" {\n" +
         symbols +
         "  };\n"
         "};\n";
}

} // namespace WaylandTyping

struct WaylandVirtualKeyboard::State final : TypingQueue::Route {
  WaylandConnection connection;
  WaylandObject<wl_seat> seat;
  WaylandObject<zwp_virtual_keyboard_manager_v1> manager;
  WaylandObject<zwp_virtual_keyboard_v1> keyboard;

  KeycodePool pool{textKeycodes(), Clock::duration::zero(), keycodeReuseInterval};
  // What the text keycodes carry, as the last keymap sent has it.
  std::map<int, KeySym> bindings;
  // Said once: typing through the virtual keyboard stopped.
  bool gaveUp = false;
  TypingQueue queue{*this};

  explicit State(const std::string& displayName)
      : connection(displayName, "the virtual keyboard") {}

  bool usable() const { return keyboard && connection.isConnected(); }

  void giveUp(const char* reason) {
    if (!std::exchange(gaveUp, true)) {
      qCWarning(platformLog, "No more typing through the virtual keyboard: %s", reason);
    }
  }

  // Sends the keymap of the fixed keys and the current bindings; the keys sent after it are
  // read with it.
  bool sendKeymap() {
    std::map<int, KeySym> keymap = bindings;
    for (const FixedKey& fixed : fixedKeys) {
      keymap[fixed.evdevCode + evdevToXkb] = fixed.keysym;
    }
    const std::string text = WaylandTyping::keymapText(keymap);
    // The compositor reads the keymap as a NUL-terminated string from the shared file.
    const auto size = text.size() + 1;
    const tessel::FileDescriptor file(memfd_create("quillon-keymap", MFD_CLOEXEC));
    if (!file) {
      return false;
    }
    if (write(file.get(), text.c_str(), size) != static_cast<ssize_t>(size)) {
      return false;
    }
    // The request takes a copy of the descriptor.
    zwp_virtual_keyboard_v1_keymap(keyboard.get(), WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file.get(),
                                   static_cast<std::uint32_t>(size));
    return true;
  }

  void tap(int keycode) const {
    const std::uint32_t time = millisecondsNow();
    const auto key = static_cast<std::uint32_t>(keycode - evdevToXkb);
    zwp_virtual_keyboard_v1_key(keyboard.get(), time, key, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard.get(), time, key, WL_KEYBOARD_KEY_STATE_RELEASED);
  }

  // Binds the characters ahead that have no keycode and sends the keymap that holds them.
  TypingQueue::Next bindAhead(std::span<const KeySym> keysyms, Clock::time_point now) {
    std::vector<KeySym> ahead;
    std::copy_if(keysyms.begin(), keysyms.end(), std::back_inserter(ahead),
                 [](KeySym keysym) { return !fixedKeycodeFor(keysym); });
    const KeycodePool::Plan plan = pool.plan(ahead, now);
    if (plan.bind.empty()) {
      return TypingQueue::Next::waitUntil(plan.retryAt.value_or(now + TypingQueue::runInterval));
    }
    pool.bound(plan.bind, now);
    for (const auto& [keycode, keysym] : plan.bind) {
      bindings[keycode] = keysym;
    }
    if (!sendKeymap()) {
      giveUp("the keymap could not be written");
      return TypingQueue::Next::failAll();
    }
    return TypingQueue::Next::goOn();
  }

  TypingQueue::Next admit(const TypingQueue::Text&, Clock::time_point now) override {
    if (!usable()) {
      return TypingQueue::Next::failAll();
    }
    if (connection.isBackedUp()) {
      // The compositor has not taken the last run yet.
      return TypingQueue::Next::waitUntil(now + TypingQueue::runInterval);
    }
    return TypingQueue::Next::goOn();
  }

  // Sends the key, with a new keymap first where it needs one.
  TypingQueue::Next send(std::span<const KeySym> ahead, Clock::time_point now) override {
    std::optional<int> keycode = fixedKeycodeFor(ahead.front());
    if (!keycode) {
      keycode = pool.keycodeFor(ahead.front(), now);
      if (!keycode) {
        if (const TypingQueue::Next bound = bindAhead(ahead, now);
            bound.kind != TypingQueue::Next::Kind::goOn) {
          return bound;
        }
        keycode = pool.keycodeFor(ahead.front(), now);
      }
      if (!keycode) {
        return TypingQueue::Next::waitUntil(now + TypingQueue::runInterval);
      }
      pool.pressed(*keycode, now);
    }
    tap(*keycode);
    return TypingQueue::Next::sent();
  }

  bool stepEnds(std::size_t keysSent) override {
    if (keysSent > 0) {
      SyntheticInput::noteSent();
    }
    if (!keyboard) {
      return false;
    }
    if (!connection.flush()) {
      giveUp("the connection to the compositor failed");
      return false;
    }
    return true;
  }
};

WaylandVirtualKeyboard::WaylandVirtualKeyboard(const std::string& displayName)
    : state_(std::make_unique<State>(displayName)) {
  State& state = *state_;
  if (!state.connection.isConnected()) {
    return;
  }
  state.seat = state.connection.bind(&wl_seat_interface, 1, &wl_seat_destroy);
  state.manager = state.connection.bind(&zwp_virtual_keyboard_manager_v1_interface, 1,
                                        &zwp_virtual_keyboard_manager_v1_destroy);
  if (!state.seat || !state.manager) {
    qCInfo(platformLog, "The Wayland compositor offers no virtual keyboard");
    return;
  }
  state.keyboard = state.connection.own(zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
                                            state.manager.get(), state.seat.get()),
                                        &zwp_virtual_keyboard_v1_destroy);
  // A keyboard without a keymap may take no keys; and a compositor that refuses the keyboard
  // says so at once, which the round trip waits for.
  state.sendKeymap();
  wl_display_roundtrip(state.connection.display());
  if (!state.connection.isConnected()) {
    qCWarning(platformLog, "The Wayland compositor refused a virtual keyboard");
  }
}

WaylandVirtualKeyboard::~WaylandVirtualKeyboard() {
  state_->queue.drop();
}

bool WaylandVirtualKeyboard::isConnected() const {
  return state_->usable();
}

void WaylandVirtualKeyboard::typeText(std::string_view utf8, TypingDone done) {
  state_->queue.add(Keysyms::keysymsFor(utf8), std::move(done));
}

bool WaylandVirtualKeyboard::isTyping() const {
  return state_->queue.isTyping();
}

std::optional<std::chrono::steady_clock::time_point> WaylandVirtualKeyboard::progressDueBy() const {
  return state_->queue.progressDueBy(longestKeyWait);
}

bool WaylandVirtualKeyboard::pressKey(std::string_view name) {
  const std::optional<KeySym> keysym = Keysyms::keysymForKeyName(name);
  if (!keysym || !isConnected()) {
    return false;
  }
  // The named keys are all fixed keys, in every keymap sent.
  state_->tap(*fixedKeycodeFor(*keysym));
  SyntheticInput::noteSent();
  return state_->connection.flush();
}

} // namespace quillon
