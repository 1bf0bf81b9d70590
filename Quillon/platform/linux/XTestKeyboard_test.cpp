#include "Quillon/platform/linux/XTestKeyboard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Quillon/platform/linux/DesktopInserter.h"
#include "Quillon/platform/linux/KeyEcho.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"
#include "Quillon/testing/X11InputSource.h"
#include "Quillon/testing/fixtures/TypingChecks.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"

// Xlib defines None, Status, KeyPress… as macros: after every C++ header.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

namespace quillon {
namespace {

using namespace std::string_view_literals;

constexpr auto keyTimeout = std::chrono::seconds(10);
constexpr int windowTimeoutMs = 15'000;
constexpr int readPollMs = 20;
constexpr unsigned windowSize = 200;
constexpr std::size_t lookupBufferSize = 64;

// One key press as a client sees it.
struct RecordedKey {
  KeySym keysym = NoSymbol;
  unsigned keycode = 0;
  std::string text;       // what Xutf8LookupString gives for it
  unsigned modifiers = 0; // the core modifiers the press came with
};

// A minimal X client: a focused window that records every key press with its keysym and text,
// modifier keys left out.
// It reads its connection on a thread of its own, as a separate application would, so that it
// meets the keymap changes and key presses at its own pace, not after the typing has finished.
class KeyRecorder {
public:
  explicit KeyRecorder(const std::string& display) : reader_([this, display] { run(display); }) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, keyTimeout, [this] { return focused_ || failed_; });
  }
  ~KeyRecorder() {
    stop_ = true;
    reader_.join();
  }
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;

  // True once the window has the keyboard focus.
  bool focused() {
    std::lock_guard lock(mutex_);
    return focused_;
  }

  // The key presses so far, after waiting (bounded) until there are at least `count`.
  std::vector<RecordedKey> keys(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, keyTimeout, [&] { return keys_.size() >= count; });
    return keys_;
  }

  // The recorder's window, once it is focused.
  Window window() const { return window_; }

  // While held, the window reads nothing from its connection, as a busy application: the key
  // presses and keymap notices sent meanwhile wait for it, unread.
  void hold(bool held) { held_ = held; }

  // How many key presses it has read so far.
  std::size_t count() {
    std::lock_guard lock(mutex_);
    return keys_.size();
  }

  // The text of the key presses so far, after waiting until there are at least `count`.
  std::string text(std::size_t count) {
    std::string joined;
    for (const RecordedKey& key : keys(count)) {
      joined += key.text;
    }
    return joined;
  }

private:
  void run(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
      fail();
      return;
    }
    // Xlib reads the keymap at its first key lookup, and only after that reply asks for notices
    // of the keymap's changes: a keycode bound in between stays unknown to it for good. So the
    // keymap is read now, before anything is typed, as it is in any client that has been used.
    XkbKeycodeToKeysym(display, 0, 0, 0);
    XIM inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, windowSize,
                                              windowSize, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | FocusChangeMask | StructureNotifyMask);
    XIC context = inputMethod == nullptr
                      ? nullptr
                      : XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                  XNClientWindow, window, XNFocusWindow, window, nullptr);
    if (context == nullptr) {
      fail();
    } else {
      XMapWindow(display, window);
      XFlush(display);
      readEvents(display, window, context);
      XDestroyIC(context);
    }
    if (inputMethod != nullptr) {
      XCloseIM(inputMethod);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }

  void readEvents(Display* display, Window window, XIC context) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!stop_) {
      if (held_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(readPollMs));
        continue;
      }
      if (XPending(display) == 0) {
        poll(&connection, 1, readPollMs);
        continue;
      }
      XEvent event;
      XNextEvent(display, &event);
      if (XFilterEvent(&event, None)) {
        continue;
      }
      switch (event.type) {
      case MapNotify:
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSetICFocus(context);
        break;
      case FocusIn: {
        window_ = window;
        std::lock_guard lock(mutex_);
        focused_ = true;
        changed_.notify_all();
        break;
      }
      case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        break;
      case KeyPress: {
        char buffer[lookupBufferSize] = {};
        KeySym keysym = NoSymbol;
        Status status = 0;
        const int length =
            Xutf8LookupString(context, &event.xkey, buffer, sizeof buffer - 1, &keysym, &status);
        // Shift, held for a keycode's second level, types nothing by itself.
        if (IsModifierKey(keysym)) {
          break;
        }
        std::lock_guard lock(mutex_);
        keys_.push_back({keysym, event.xkey.keycode,
                         std::string(buffer, static_cast<std::size_t>(std::max(length, 0))),
                         event.xkey.state});
        changed_.notify_all();
        break;
      }
      default:
        break;
      }
    }
  }

  void fail() {
    std::lock_guard lock(mutex_);
    failed_ = true;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<RecordedKey> keys_;
  bool focused_ = false;
  bool failed_ = false;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> held_ = false;
  std::atomic<Window> window_ = 0;
  std::thread reader_;
};

// Number of key presses the text takes: one for each character, a line feed included.
std::size_t keyCount(std::string_view text) {
  return tessel::scalars(text).size();
}

// Runs the event loop until the time.
void runLoopUntil(std::chrono::steady_clock::time_point at) {
  fake::waitFor([at] { return std::chrono::steady_clock::now() >= at; }, windowTimeoutMs);
}

// Types the text and runs the event loop until its last key is pressed.
void typeAndWait(XTestKeyboard& keyboard, std::string_view text) {
  bool done = false;
  keyboard.typeText(text, [&done](bool) { done = true; });
  EXPECT_TRUE(fake::waitFor([&] { return done; }, windowTimeoutMs));
}

class XTestKeyboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    fake::ensureCoreApplication();
    if (!desktop_.available()) {
      GTEST_SKIP() << desktop_.whyNot();
    }
  }

  harness::DesktopSession desktop_;
};

TEST_F(XTestKeyboardTest, TypesTextExactlyAndInOrder) {
  XTestKeyboard keyboard(desktop_.display());
  ASSERT_TRUE(keyboard.isConnected());
  KeyRecorder recorder(desktop_.display());
  ASSERT_TRUE(recorder.focused());

  // Every text goes to the same window, one after another, so that the bindings of each text
  // must be gone or rebound correctly for the next.
  const std::string forty = "The quick brown fox jumps over the lazy ";
  ASSERT_EQ(tessel::utf16Length(forty), 40u);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"kanji", "日本語"},
      {"pairs", "😀𠮷"},
      {"combining mark", "か\u3099"},
      {"forty units in three runs", forty},
      {"Latin with repeats and capitals", "Hello, World! aAaA ÀÉÎõü ß"},
      {"more distinct characters than spare keycodes in one run", "abcdefghijklmnopqrstuvwxyz"},
      {"pairs across a run boundary", "abcdefghijklmno😀😀xyz"},
  };
  std::string expected;
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    typeAndWait(keyboard, testCase.text);
    expected += testCase.text;
    EXPECT_EQ(recorder.text(keyCount(expected)), expected);
  }
}

// The user holds Shift down or has Caps Lock on, on the keyboard's own device: a client reads
// every character as typed, capitals and small letters on both levels of a spare keycode, and
// the user's modifiers are as they were afterwards.
TEST_F(XTestKeyboardTest, TypesExactlyWhateverTheUserHoldsDownOrLocks) {
  XTestKeyboard keyboard(desktop_.display());
  ASSERT_TRUE(keyboard.isConnected());
  KeyRecorder recorder(desktop_.display());
  ASSERT_TRUE(recorder.focused());
  harness::InputSource user(desktop_.display());
  ASSERT_TRUE(user.hasUserDevices());
  // More distinct characters than the spare keycodes' first levels: some go on Shift's level.
  const std::string text = "Hello, World! ~quillon_42 [x] {Y} aAbBcC";
  std::string expected;
  for (const auto& state : harness::InputSource::keyboardStates) {
    SCOPED_TRACE(state.what);
    ASSERT_TRUE(user.enter(state));
    const harness::InputSource::Modifiers before = user.modifiers();
    typeAndWait(keyboard, text);
    expected += text;
    EXPECT_EQ(recorder.text(keyCount(expected)), expected);
    EXPECT_EQ(user.modifiers(), before);
    user.leave(state);
  }
}

TEST_F(XTestKeyboardTest, TypingLeavesTheEventLoopFree) {
  XTestKeyboard keyboard(desktop_.display());
  KeyRecorder recorder(desktop_.display());
  ASSERT_TRUE(recorder.focused());

  // More characters than spare keycodes: typing waits for keycodes to come free on the way.
  const std::string text = "The quick brown fox jumps over the lazy dog: いろはにほへと";
  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout,
                   [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
  ticks.start(10);
  sinceTick.start();
  bool done = false;
  QElapsedTimer call;
  call.start();
  keyboard.typeText(text, [&done](bool) { done = true; });
  EXPECT_LT(call.elapsed(), 100);
  EXPECT_TRUE(keyboard.isTyping());
  ASSERT_TRUE(fake::waitFor([&] { return done; }, windowTimeoutMs));
  EXPECT_LT(longestGap, 500) << "ms without a turn of the event loop";
  EXPECT_EQ(recorder.text(keyCount(text)), text);
}

// What a field would report of the keys the recorder has read: told to the keyboard from the
// event loop, as the accessibility bus's reports are.
class RecorderEcho final : public KeyEcho {
public:
  explicit RecorderEcho(KeyRecorder& recorder) : recorder_(recorder) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { report(); });
    poll_.start(pollIntervalMs);
  }

  bool follow(std::string_view /*typed*/, Heard heard) override {
    heard_ = std::move(heard);
    textStart_ = recorder_.count();
    told_ = 0;
    return true;
  }
  void previousBinding(std::size_t /*key*/, char32_t /*scalar*/) override {}
  bool watchFocus(std::function<void()> /*left*/) override { return false; }
  void stop() override { heard_ = nullptr; }

private:
  static constexpr int pollIntervalMs = 5;

  void report() {
    const std::size_t handled = recorder_.count() - textStart_;
    if (heard_ && handled > told_) {
      told_ = handled;
      const auto notify = heard_;
      notify(handled, std::nullopt);
    }
  }

  KeyRecorder& recorder_;
  Heard heard_;
  std::size_t textStart_ = 0;
  std::size_t told_ = 0;
  QTimer poll_;
};

TEST_F(XTestKeyboardTest, KeycodesComeFreeAsTheFieldReportsItsKeysAlsoWhenItStalls) {
  // 300 kanji, 150 different: each twice, first in order, then mixed.
  constexpr std::size_t distinct = 150;
  constexpr std::size_t length = 300;
  constexpr std::size_t stride = 7;
  std::vector<char32_t> scalars;
  for (std::size_t index = 0; index < length; ++index) {
    scalars.push_back(0x4E00 +
                      static_cast<char32_t>(index < distinct ? index : index * stride % distinct));
  }
  const std::string text = tessel::fromScalars(scalars);
  const struct {
    const char* what;
    std::chrono::milliseconds stall;
  } cases[] = {{"a client that keeps up", std::chrono::milliseconds(0)},
               {"a client that stops reading 150 ms in every 300", std::chrono::milliseconds(150)}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    KeyRecorder recorder(desktop_.display());
    ASSERT_TRUE(recorder.focused());
    auto echo = std::make_shared<RecorderEcho>(recorder);
    XTestKeyboard keyboard(desktop_.display(), echo);
    std::atomic<bool> typing = true;
    std::thread stalls([&] {
      while (typing && testCase.stall.count() > 0) {
        recorder.hold(true);
        std::this_thread::sleep_for(testCase.stall);
        recorder.hold(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300) - testCase.stall);
      }
    });
    QElapsedTimer timer;
    timer.start();
    std::optional<bool> typed;
    keyboard.typeText(text, [&typed](bool asTyped) { typed = asTyped; });
    EXPECT_TRUE(fake::waitFor([&] { return typed.has_value(); }, windowTimeoutMs));
    const std::string arrived = recorder.text(length);
    std::printf("%s: %zu keys in %lld ms\n", testCase.what, length,
                static_cast<long long>(timer.elapsed()));
    typing = false;
    stalls.join();
    EXPECT_EQ(typed, true);
    EXPECT_EQ(arrived, text);
  }
}

// A line break goes on the keyboard's own Return, which a client such as Chromium needs: it drops
// Return on a keycode it knows no physical key of. A Tab goes on the keyboard's own Tab, never on
// a spare keycode that carried an earlier text's character: Chromium types such a character for
// it.
TEST_F(XTestKeyboardTest, TypesLineFeedAsReturnAndTabAsTab) {
  XTestKeyboard keyboard(desktop_.display());
  KeyRecorder recorder(desktop_.display());
  ASSERT_TRUE(recorder.focused());
  const std::unique_ptr<Display, decltype(&XCloseDisplay)> reader(
      XOpenDisplay(desktop_.display().c_str()), &XCloseDisplay);
  ASSERT_NE(reader, nullptr);
  const std::map<KeySym, unsigned> ownKeycode = {
      {XK_Return, XKeysymToKeycode(reader.get(), XK_Return)},
      {XK_Tab, XKeysymToKeycode(reader.get(), XK_Tab)}};
  // More distinct characters than the spare keycodes have levels.
  const std::string earlier =
      "x0123456789あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
      "まみむめもやゆよらりるれろわをん";
  typeAndWait(keyboard, earlier);
  recorder.keys(keyCount(earlier));

  typeAndWait(keyboard, "a\nb\tc\r\nd\te");
  typeAndWait(keyboard, "."); // the last key: a Return too many would show before it
  const KeySym expected[] = {XK_a,      XK_Return, XK_b,   XK_Tab, XK_c,
                             XK_Return, XK_d,      XK_Tab, XK_e,   XK_period};
  const auto keys = recorder.keys(keyCount(earlier) + std::size(expected));
  ASSERT_GE(keys.size(), keyCount(earlier));
  const std::span<const RecordedKey> typed = std::span(keys).subspan(keyCount(earlier));
  std::string recorded;
  for (const RecordedKey& key : typed) {
    recorded += std::to_string(key.keysym) + " ";
  }
  ASSERT_TRUE(!typed.empty() && typed.back().keysym == XK_period) << "keysyms: " << recorded;
  ASSERT_EQ(typed.size(), std::size(expected)) << "keysyms: " << recorded;
  for (std::size_t index = 0; index < typed.size(); ++index) {
    EXPECT_EQ(typed[index].keysym, expected[index]) << "key " << index;
    if (const auto own = ownKeycode.find(expected[index]); own != ownKeycode.end()) {
      EXPECT_EQ(typed[index].keycode, own->second) << "key " << index;
    }
  }
}

// Each key's keysyms and XKB key types, for every keycode.
std::vector<std::vector<unsigned long>> keymapOf(Display* display) {
  std::vector<std::vector<unsigned long>> keys;
  XkbDescPtr keymap = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (keymap == nullptr) {
    return keys;
  }
  for (int keycode = keymap->min_key_code; keycode <= keymap->max_key_code; ++keycode) {
    const XkbSymMapRec& symbols = keymap->map->key_sym_map[keycode];
    std::vector<unsigned long> key(symbols.kt_index, symbols.kt_index + XkbNumKbdGroups);
    key.push_back(symbols.group_info);
    const KeySym* keysyms = XkbKeySymsPtr(keymap, keycode);
    key.insert(key.end(), keysyms, keysyms + XkbKeyNumSyms(keymap, keycode));
    keys.push_back(std::move(key));
  }
  XkbFreeKeyboard(keymap, 0, True);
  return keys;
}

TEST_F(XTestKeyboardTest, LeavesTheKeymapAsItFoundIt) {
  XTestKeyboard keyboard(desktop_.display());
  Display* display = XOpenDisplay(desktop_.display().c_str());
  ASSERT_NE(display, nullptr);
  const auto before = keymapOf(display);
  ASSERT_FALSE(before.empty());

  typeAndWait(keyboard, "日本語 😀 abcdefghijklmnopqrstuvwxyz");
  EXPECT_NE(keymapOf(display), before);

  // Given back a safe interval after the last key.
  EXPECT_TRUE(fake::waitFor([&] { return keymapOf(display) == before; }, windowTimeoutMs));
  XCloseDisplay(display);
}

// A keyboard destroyed right after typing gives the keycodes back only once a client that reads
// the presses late has had the safe interval to read them, and it does give them back.
TEST_F(XTestKeyboardTest, ADestroyedKeyboardLeavesItsLastKeysToAClientThatReadsThemLate) {
  KeyRecorder recorder(desktop_.display());
  ASSERT_TRUE(recorder.focused());
  Display* display = XOpenDisplay(desktop_.display().c_str());
  ASSERT_NE(display, nullptr);
  const auto before = keymapOf(display);
  // Well within the interval after which an unshown press counts as read.
  constexpr auto readsLateBy = XTestKeyboard::keycodeReuseInterval / 4;
  const std::string text = "read late: 日本語";
  std::thread lateReader;
  {
    XTestKeyboard keyboard(desktop_.display());
    ASSERT_TRUE(keyboard.isConnected());
    recorder.hold(true);
    typeAndWait(keyboard, text);
    lateReader = std::thread([&] {
      std::this_thread::sleep_for(readsLateBy);
      recorder.hold(false);
    });
  }
  lateReader.join();
  EXPECT_EQ(recorder.text(keyCount(text)), text);
  EXPECT_EQ(keymapOf(display), before);
  XCloseDisplay(display);
}

TEST_F(XTestKeyboardTest, PressesTheSixNamedKeysAndNothingElse) {
  XTestKeyboard keyboard(desktop_.display());
  KeyRecorder recorder(desktop_.display());
  ASSERT_TRUE(recorder.focused());

  EXPECT_FALSE(keyboard.pressKey("enter"));
  EXPECT_FALSE(keyboard.pressKey("Return"));
  EXPECT_FALSE(keyboard.pressKey(""));
  const struct {
    const char* name;
    KeySym keysym;
  } cases[] = {
      {"return", XK_Return}, {"delete", XK_BackSpace}, {"left", XK_Left}, {"right", XK_Right},
      {"up", XK_Up},         {"down", XK_Down},
  };
  for (const auto& testCase : cases) {
    EXPECT_TRUE(keyboard.pressKey(testCase.name)) << testCase.name;
  }
  // The unknown names sent nothing: the recorded presses are exactly the six, in order.
  const auto keys = recorder.keys(std::size(cases));
  ASSERT_EQ(keys.size(), std::size(cases));
  for (std::size_t index = 0; index < keys.size(); ++index) {
    EXPECT_EQ(keys[index].keysym, cases[index].keysym) << cases[index].name;
  }
}

// The user holds a modifier on a keyboard of their own: the named keys reach the client without
// it, as a plain key does, and the user still holds it afterwards.
TEST_F(XTestKeyboardTest, NamedKeysGoWithoutTheModifiersTheUserHolds) {
  XTestKeyboard keyboard(desktop_.display());
  KeyRecorder recorder(desktop_.display());
  ASSERT_TRUE(recorder.focused());
  harness::InputSource user(desktop_.display());
  ASSERT_TRUE(user.hasUserDevices());
  const struct {
    const char* what;
    KeySym modifier;
  } cases[] = {{"Shift held", XK_Shift_L}, {"Control held", XK_Control_L}};
  const char* const names[] = {"left", "right", "up", "down", "return", "delete"};
  std::size_t recorded = 0;
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    ASSERT_TRUE(user.userKey(testCase.modifier, true));
    const harness::InputSource::Modifiers before = user.modifiers();
    ASSERT_NE(before.held, 0U);
    for (const char* name : names) {
      EXPECT_TRUE(keyboard.pressKey(name)) << name;
    }
    recorded += std::size(names);
    const auto keys = recorder.keys(recorded);
    ASSERT_EQ(keys.size(), recorded);
    for (std::size_t index = recorded - std::size(names); index < recorded; ++index) {
      EXPECT_EQ(keys[index].modifiers & (ShiftMask | ControlMask | LockMask), 0U)
          << "key " << keys[index].keysym;
    }
    EXPECT_EQ(user.modifiers(), before);
    user.userKey(testCase.modifier, false);
  }
}

// The user lets go of a modifier, again and again, while a long text is typed: once they have let
// go, nothing holds it, whichever moment they let go at (within a step's keys too).
TEST_F(XTestKeyboardTest, AModifierTheUserLetsGoOfWhileTextIsTypedIsNotHeldAfterwards) {
  XTestKeyboard keyboard(desktop_.display());
  KeyRecorder recorder(desktop_.display());
  ASSERT_TRUE(recorder.focused());
  harness::InputSource user(desktop_.display());
  ASSERT_TRUE(user.hasUserDevices());
  // No more distinct characters than the spare keycodes hold: the keys go at full pace.
  std::string text;
  constexpr std::size_t length = 600;
  const std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123";
  for (std::size_t index = 0; index < length; ++index) {
    text += letters[index % letters.size()];
  }
  for (const KeySym modifier : {XK_Shift_L, XK_Control_L}) {
    SCOPED_TRACE(modifier);
    std::atomic<bool> typing = true;
    // The user's key goes down and up every few milliseconds, on a connection of its own.
    std::thread hands([&] {
      harness::InputSource fingers(desktop_.display());
      while (typing) {
        fingers.userKey(modifier, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        fingers.userKey(modifier, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
      }
    });
    bool done = false;
    keyboard.typeText(text, [&done](bool) { done = true; });
    EXPECT_TRUE(fake::waitFor([&] { return done; }, windowTimeoutMs));
    typing = false;
    hands.join();
    // Once the last step has put back what it set aside.
    runLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    EXPECT_EQ(user.modifiers().held, 0U);
  }
}

// A second window takes the focus while a long text is typed: it gets none of the text, and the
// text is not typed.
TEST_F(XTestKeyboardTest, AWindowThatTakesTheFocusMidwayGetsNoneOfTheText) {
  XTestKeyboard keyboard(desktop_.display());
  KeyRecorder other(desktop_.display());
  ASSERT_TRUE(other.focused());
  KeyRecorder field(desktop_.display());
  ASSERT_TRUE(field.focused());
  std::vector<char32_t> scalars;
  constexpr std::size_t length = 600;
  constexpr std::size_t distinct = 100;
  for (std::size_t index = 0; index < length; ++index) {
    scalars.push_back(0x4E00 + static_cast<char32_t>(index * 7 % distinct));
  }
  const std::string text = tessel::fromScalars(scalars);
  std::optional<bool> typed;
  keyboard.typeText(text, [&typed](bool asTyped) { typed = asTyped; });
  // The focus moves between two of the keyboard's steps, which run on this thread: the keys
  // sent in the instant between a step's check and a focus change may still reach the window.
  const std::unique_ptr<Display, decltype(&XCloseDisplay)> user(
      XOpenDisplay(desktop_.display().c_str()), &XCloseDisplay);
  ASSERT_NE(user, nullptr);
  constexpr std::size_t keysBeforeTheClick = 40;
  ASSERT_TRUE(fake::waitFor([&] { return field.count() >= keysBeforeTheClick; }, windowTimeoutMs));
  XSetInputFocus(user.get(), other.window(), RevertToParent, CurrentTime);
  XSync(user.get(), False);
  ASSERT_TRUE(fake::waitFor([&] { return typed.has_value(); }, windowTimeoutMs));
  EXPECT_EQ(typed, false);
  // Keys sent just before the focus went may still be on their way to the field.
  runLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
  EXPECT_EQ(other.count(), 0U) << other.text(0);
  EXPECT_LT(field.count(), length);
  const std::size_t arrived = field.count();
  EXPECT_EQ(field.text(arrived),
            tessel::fromScalars(std::vector<char32_t>(
                scalars.begin(), scalars.begin() + static_cast<std::ptrdiff_t>(arrived))));
}

// The keycodes whose first keysym is `keysym`, in the server's keymap as it is now.
std::set<unsigned> keycodesCarrying(Display* display, KeySym keysym) {
  std::set<unsigned> keycodes;
  XkbDescPtr keymap = XkbGetMap(display, XkbKeySymsMask, XkbUseCoreKbd);
  if (keymap == nullptr) {
    return keycodes;
  }
  for (int keycode = keymap->min_key_code; keycode <= keymap->max_key_code; ++keycode) {
    if (XkbKeyNumSyms(keymap, keycode) > 0 && XkbKeySymsPtr(keymap, keycode)[0] == keysym) {
      keycodes.insert(static_cast<unsigned>(keycode));
    }
  }
  XkbFreeKeyboard(keymap, 0, True);
  return keycodes;
}

TEST_F(XTestKeyboardTest, ANamedKeyIsNotReboundUnderAClientThatHasNotReadItYet) {
  XTestKeyboard keyboard(desktop_.display());
  KeyRecorder recorder(desktop_.display());
  ASSERT_TRUE(recorder.focused());
  const std::unique_ptr<Display, decltype(&XCloseDisplay)> watcher(
      XOpenDisplay(desktop_.display().c_str()), &XCloseDisplay);
  ASSERT_NE(watcher, nullptr);
  Display* display = watcher.get();
  const auto before = keymapOf(display);
  constexpr auto interval = XTestKeyboard::keycodeReuseInterval;

  // A line break goes on the keyboard's own Return, never on a spare keycode. Half a safe
  // interval later, Return is pressed as a named key, and the text's keycodes come free
  // in the other half: they are given back once typing is over, or rebound for the next text
  // (more new characters than spare keycodes). The window reads nothing for most of the
  // interval after the press, as a busy application.
  const struct {
    const char* what;
    std::string next;
  } cases[] = {
      {"the keycodes given back after the text", ""},
      {"the keycodes rebound for the next text", "abcdefghijklmnopqrstuvwxyz"},
  };
  std::size_t recorded = 0;
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    typeAndWait(keyboard, "\n");
    ASSERT_EQ(recorder.keys(++recorded).size(), recorded);
    ASSERT_EQ(keycodesCarrying(display, XK_Return).size(), 1U)
        << "only the keyboard's own Return, which a text's line break goes on too";
    runLoopUntil(std::chrono::steady_clock::now() + interval / 2);

    recorder.hold(true);
    const auto pressedAt = std::chrono::steady_clock::now();
    std::set<unsigned> keptReturn = keycodesCarrying(display, XK_Return);
    ASSERT_TRUE(keyboard.pressKey("return"));
    bool nextDone = false;
    keyboard.typeText(testCase.next, [&nextDone](bool) { nextDone = true; });
    // The keycodes that carry Return all through the named key's safe interval; the window
    // reads again well before its end, so that the next text's keys are read before theirs.
    const auto keepLooking = [&](std::chrono::steady_clock::time_point until) {
      fake::waitFor(
          [&] {
            const std::set<unsigned> carrying = keycodesCarrying(display, XK_Return);
            std::erase_if(keptReturn,
                          [&](unsigned keycode) { return !carrying.contains(keycode); });
            return std::chrono::steady_clock::now() >= until;
          },
          windowTimeoutMs);
    };
    keepLooking(pressedAt + interval * 3 / 4);
    recorder.hold(false);
    keepLooking(pressedAt + interval);

    const auto keys = recorder.keys(++recorded);
    ASSERT_GE(keys.size(), recorded);
    const RecordedKey& named = keys[recorded - 1];
    EXPECT_EQ(named.keysym, XK_Return) << "arrived as keysym " << named.keysym;
    EXPECT_TRUE(keptReturn.contains(named.keycode))
        << "keycode " << named.keycode << " was rebound or given back within its safe interval";

    ASSERT_TRUE(fake::waitFor([&] { return nextDone; }, windowTimeoutMs));
    recorded += keyCount(testCase.next);
    EXPECT_EQ(recorder.keys(recorded).size(), recorded);
    ASSERT_TRUE(fake::waitFor([&] { return keymapOf(display) == before; }, windowTimeoutMs));
  }
}

TEST_F(XTestKeyboardTest, ADoneCallBackMayDestroyTheKeyboard) {
  harness::expectADoneCallBackMayDestroyTheKeyboard(
      std::make_unique<XTestKeyboard>(desktop_.display()));
}

TEST(XTestKeyboardWithoutDisplay, TypesNothingAndPressesNothing) {
  XTestKeyboard keyboard(":65000");
  EXPECT_FALSE(keyboard.isConnected());
  fake::ensureCoreApplication();
  typeAndWait(keyboard, "text");
  EXPECT_FALSE(keyboard.pressKey("return"));
}

// The same typing into a Qt application, whose toolkit reads keymap changes its own way.
class QtFieldsWindowTest : public XTestKeyboardTest {
protected:
  // Sends one command and returns its answer line; empty at the timeout.
  QByteArray command(QProcess& window, const QByteArray& line) {
    window.write(line + '\n');
    return readLine(window);
  }

  // Asks for the field's text until it is `expected`; false at the timeout.
  bool waitForField(QProcess& window, const std::string& expected,
                    const QString& field = QStringLiteral("line")) {
    QDeadlineTimer deadline(windowTimeoutMs);
    do {
      const QJsonObject fields = QJsonDocument::fromJson(command(window, "dump")).object();
      lastLine_ = fields.value(field).toString().toStdString();
    } while (lastLine_ != expected && !deadline.hasExpired());
    return lastLine_ == expected;
  }

  // Starts the fields window and types into it until it has picked up its first keymap
  // changes: a toolkit that has just started (and here runs under the sanitizers) can take
  // longer than the settle time over its first keymap reloads.
  std::unique_ptr<QProcess> startWarmWindow(XTestKeyboard& keyboard) {
    auto window = desktop_.launch(QStringLiteral(QUILLON_FIELDS_WINDOW));
    EXPECT_TRUE(window->waitForStarted());
    EXPECT_EQ(readLine(*window), "ready");
    typeAndWait(keyboard, "warm-up ウォームアップ");
    EXPECT_TRUE(waitForField(*window, "warm-up ウォームアップ"));
    EXPECT_EQ(command(*window, "set line \"\""), "set line");
    return window;
  }

  std::string lastLine_;

  QByteArray readLine(QProcess& window) {
    QDeadlineTimer deadline(windowTimeoutMs);
    while (!window.canReadLine() && !deadline.hasExpired()) {
      window.waitForReadyRead(readPollMs);
    }
    return window.readLine().trimmed();
  }
};

TEST_F(QtFieldsWindowTest, TypedTextArrivesInALineEdit) {
  const auto keyboard = std::make_shared<XTestKeyboard>(desktop_.display());
  DesktopInserter inserter({}, keyboard);
  const auto window = startWarmWindow(*keyboard);

  const std::string text = "日本語 😀𠮷 か\u3099 The quick brown fox jumps over the lazy dog";
  std::optional<Inserter::AccessibilityOutcome> outcome;
  inserter.insertViaAccessibility(text, [&outcome](auto answer) { outcome = answer; });
  EXPECT_EQ(outcome, Inserter::AccessibilityOutcome::notInserted); // no accessibility route given
  std::optional<bool> typed;
  inserter.typeText(text, [&typed](bool asTyped) { typed = asTyped; });
  ASSERT_TRUE(fake::waitFor([&] { return typed.has_value(); }, windowTimeoutMs));
  EXPECT_TRUE(*typed); // nothing to read the field with: trusted
  ASSERT_TRUE(inserter.pressKey("delete"));
  const std::string expected = text.substr(0, text.size() - 1);

  EXPECT_TRUE(waitForField(*window, expected)) << lastLine_;
  window->write("quit\n");
  window->waitForFinished(windowTimeoutMs);
}

TEST_F(QtFieldsWindowTest, LineBreaksAndNulsAreTypedAsTheTextMeansThem) {
  XTestKeyboard keyboard(desktop_.display());
  const auto window = startWarmWindow(keyboard);
  ASSERT_EQ(command(*window, "focus area"), "focused area");

  // A CR LF pair is one line break, a lone CR or LF one each; a NUL is dropped.
  typeAndWait(keyboard, "one\r\ntwo\nthree\0four\rfive\r\n"sv);
  EXPECT_TRUE(waitForField(*window, "one\ntwo\nthreefour\nfive\n", QStringLiteral("area")))
      << lastLine_;
  window->write("quit\n");
  window->waitForFinished(windowTimeoutMs);
}

TEST_F(QtFieldsWindowTest, AWindowThatStallsMidwayStillGetsEveryCharacter) {
  XTestKeyboard keyboard(desktop_.display());
  const auto window = startWarmWindow(keyboard);

  // It begins with the keys the warm-up bound, so that keys are on their way at once; 7 new
  // characters follow, more than the spare keycodes left free, so keycodes are bound anew after
  // the stall while presses may still be unread.
  const std::string text =
      "warm-up ウォームアップ warm-up ウォームアップ いろはにほへと warm-up ウォーム "
      "いろはにほへと";
  bool done = false;
  keyboard.typeText(text, [&done](bool) { done = true; });
  // The window's process stops for 200 ms while the first keys are on their way to it.
  std::thread stall([process = static_cast<pid_t>(window->processId())] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(process, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(process, SIGCONT);
  });
  EXPECT_TRUE(fake::waitFor([&] { return done; }, windowTimeoutMs));
  stall.join();
  EXPECT_TRUE(waitForField(*window, text)) << lastLine_;
  window->write("quit\n");
  window->waitForFinished(windowTimeoutMs);
}

} // namespace
} // namespace quillon
