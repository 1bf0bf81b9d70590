#include "Quillon/platform/linux/WaylandVirtualKeyboard.h"

#include <QTimer>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "Quillon/platform/linux/KeycodePool.h"
#include "Quillon/platform/linux/Keysyms.h"
#include "Quillon/platform/linux/SyntheticInput.h"
#include "Quillon/platform/linux/WaylandConnection.h"
#include "TesselCore/base/Utf16.h"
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

struct WaylandVirtualKeyboard::State {
  struct Job {
    std::vector<KeySym> keysyms;
    std::size_t next = 0;
    TypingDone done;
  };

  // First, so that it outlives the proxies made from it.
  WaylandConnection connection;
  wl_seat* seat = nullptr;
  zwp_virtual_keyboard_manager_v1* manager = nullptr;
  zwp_virtual_keyboard_v1* keyboard = nullptr;

  KeycodePool pool{textKeycodes(), Clock::duration::zero(), keycodeReuseInterval};
  // What the text keycodes carry, as the last keymap sent has it.
  std::map<int, KeySym> bindings;
  bool keymapSent = false;

  std::deque<Job> jobs;
  QTimer timer;
  // The call-backs of the texts a step finished, called once it is over.
  std::vector<std::pair<TypingDone, bool>> finished;

  explicit State(const std::string& displayName) : connection(displayName) {}

  bool usable() const { return keyboard != nullptr && connection.isConnected(); }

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
    const int file = memfd_create("quillon-keymap", MFD_CLOEXEC);
    if (file < 0) {
      return false;
    }
    const bool written = write(file, text.c_str(), size) == static_cast<ssize_t>(size);
    if (written) {
      zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file,
                                     static_cast<std::uint32_t>(size));
      keymapSent = true;
    }
    // The request took a copy of the descriptor.
    close(file);
    return written;
  }

  void tap(int keycode) const {
    const std::uint32_t time = millisecondsNow();
    const auto key = static_cast<std::uint32_t>(keycode - evdevToXkb);
    zwp_virtual_keyboard_v1_key(keyboard, time, key, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, time, key, WL_KEYBOARD_KEY_STATE_RELEASED);
  }

  void failAll() {
    for (Job& job : jobs) {
      finished.emplace_back(std::move(job.done), false);
    }
    jobs.clear();
  }

  void wakeAt(Clock::time_point at) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now());
    timer.start(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
        wait.count(), 0, std::numeric_limits<int>::max())));
  }

  // Binds the characters ahead that have no keycode and sends the keymap that holds them; when
  // no keycode may be rebound yet, says when to look again.
  std::optional<Clock::time_point> bindAhead(const Job& job, Clock::time_point now) {
    std::vector<KeySym> ahead;
    for (std::size_t index = job.next; index < job.keysyms.size(); ++index) {
      if (!fixedKeycodeFor(job.keysyms[index])) {
        ahead.push_back(job.keysyms[index]);
      }
    }
    const KeycodePool::Plan plan = pool.plan(ahead, now);
    if (plan.bind.empty()) {
      return plan.retryAt.value_or(now + runInterval);
    }
    pool.bound(plan.bind, now);
    for (const auto& [keycode, keysym] : plan.bind) {
      bindings[keycode] = keysym;
    }
    if (!sendKeymap()) {
      failAll();
    }
    return std::nullopt;
  }

  // One step: sends the next run of keys, with a new keymap first where they need one, and
  // sets the timer for the next step.
  void step() {
    if (!usable()) {
      failAll();
      return;
    }
    if (connection.isBackedUp()) {
      // The compositor has not taken the last run yet.
      timer.start(static_cast<int>(runInterval.count()));
      return;
    }
    std::size_t pressedNow = 0;
    std::optional<Clock::time_point> retryAt;
    while (!jobs.empty() && pressedNow < runLength && !retryAt) {
      Job& job = jobs.front();
      if (job.next == job.keysyms.size()) {
        finished.emplace_back(std::move(job.done), true);
        jobs.pop_front();
        continue;
      }
      const KeySym keysym = job.keysyms[job.next];
      const Clock::time_point now = Clock::now();
      std::optional<int> keycode = fixedKeycodeFor(keysym);
      if (!keycode) {
        keycode = pool.keycodeFor(keysym, now);
        if (!keycode) {
          retryAt = bindAhead(job, now);
          continue;
        }
        pool.pressed(*keycode, now);
      }
      tap(*keycode);
      ++job.next;
      ++pressedNow;
    }
    if (pressedNow > 0) {
      SyntheticInput::noteSent();
    }
    if (!connection.flush()) {
      failAll();
      return;
    }
    if (jobs.empty()) {
      return;
    }
    if (retryAt) {
      wakeAt(*retryAt);
    } else {
      timer.start(static_cast<int>(runInterval.count()));
    }
  }
};

WaylandVirtualKeyboard::WaylandVirtualKeyboard(const std::string& displayName)
    : state_(std::make_unique<State>(displayName)) {
  State& state = *state_;
  state.timer.setSingleShot(true);
  state.timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&state.timer, &QTimer::timeout, [&state] {
    state.step();
    // The call-backs last: one of them may queue the next text.
    for (auto& [done, typed] : std::exchange(state.finished, {})) {
      if (done) {
        done(typed);
      }
    }
  });
  if (!state.connection.isConnected()) {
    return;
  }
  state.seat = static_cast<wl_seat*>(state.connection.bind(&wl_seat_interface, 1));
  state.manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
      state.connection.bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
  if (state.seat == nullptr || state.manager == nullptr) {
    return;
  }
  state.keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(state.manager, state.seat);
  // A keyboard without a keymap may take no keys; and a compositor that refuses the keyboard
  // says so at once, which the round trip waits for.
  state.sendKeymap();
  wl_display_roundtrip(state.connection.display());
}

WaylandVirtualKeyboard::~WaylandVirtualKeyboard() {
  State& state = *state_;
  state.timer.stop();
  state.jobs.clear();
  if (state.keyboard != nullptr) {
    zwp_virtual_keyboard_v1_destroy(state.keyboard);
  }
  if (state.manager != nullptr) {
    zwp_virtual_keyboard_manager_v1_destroy(state.manager);
  }
  if (state.seat != nullptr) {
    wl_seat_destroy(state.seat);
  }
  state.connection.flush();
}

bool WaylandVirtualKeyboard::isConnected() const {
  return state_->usable();
}

void WaylandVirtualKeyboard::typeText(std::string_view utf8, TypingDone done) {
  std::vector<KeySym> keysyms = Keysyms::keysymsFor(tessel::toUtf16(utf8));
  state_->jobs.push_back({std::move(keysyms), 0, std::move(done)});
  // The first text starts the steps, from the loop: the caller hears of the end only once this
  // call has returned. Later texts are taken up by the steps under way.
  if (state_->jobs.size() == 1) {
    state_->timer.start(0);
  }
}

bool WaylandVirtualKeyboard::isTyping() const {
  return !state_->jobs.empty();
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
