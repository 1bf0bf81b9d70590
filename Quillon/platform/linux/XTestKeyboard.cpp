#include "Quillon/platform/linux/XTestKeyboard.h"

// Qt before Xlib, whose macros (None, Status, KeyPress…) clash with Qt's names.
#include <QLoggingCategory>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Quillon/platform/linux/KeyEcho.h"
#include "Quillon/platform/linux/KeycodePool.h"
#include "Quillon/platform/linux/Keysyms.h"
#include "Quillon/platform/linux/PlatformLog.h"
#include "Quillon/platform/linux/TypingQueue.h"

namespace quillon {
namespace {

// Xlib reports protocol errors to a process-wide handler whose default ends the process. While
// one of these lives, errors are ignored (a failed request types nothing, which is all a caller
// could be told); the destructor syncs so that the errors of the requests sent meanwhile are
// caught, then puts the previous handler back.
class ErrorTrap {
public:
  explicit ErrorTrap(Display* display)
      : display_(display), previous_(XSetErrorHandler(&ErrorTrap::ignore)) {}
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
  static int ignore(Display*, XErrorEvent*) { return 0; }
  Display* display_;
  XErrorHandler previous_;
};

// An XKB keymap read from the server, freed with it.
struct FreeKeymap {
  void operator()(XkbDescPtr description) const { XkbFreeKeyboard(description, 0, True); }
};
using KeymapPtr = std::unique_ptr<XkbDescRec, FreeKeymap>;

constexpr unsigned keymapParts = XkbKeyTypesMask | XkbKeySymsMask;

KeymapPtr readKeymap(Display* display, unsigned parts) {
  KeymapPtr description(XkbGetMap(display, parts, XkbUseCoreKbd));
  if (description == nullptr || description->map == nullptr) {
    return nullptr;
  }
  return description;
}

// The keymap's first keycode with the keysym, outside `skipped`: each key's first keysym is
// looked at before any key's second, as XKeysymToKeycode does. Absent when none has it.
std::optional<int> keycodeCarrying(XkbDescPtr keymap, KeySym keysym, std::span<const int> skipped) {
  for (int column = 0;; ++column) {
    bool anyKeyThatWide = false;
    for (int keycode = keymap->min_key_code; keycode <= keymap->max_key_code; ++keycode) {
      if (column >= XkbKeyNumSyms(keymap, keycode)) {
        continue;
      }
      anyKeyThatWide = true;
      if (XkbKeySymsPtr(keymap, keycode)[column] == keysym &&
          std::find(skipped.begin(), skipped.end(), keycode) == skipped.end()) {
        return keycode;
      }
    }
    if (!anyKeyThatWide) {
      return std::nullopt;
    }
  }
}

// The XKB keymap as read at the start of one typing: `original` to put back at the end,
// `working` to carry the bindings.
class Keymap {
public:
  explicit Keymap(Display* display)
      : original_(readKeymap(display, keymapParts)), working_(readKeymap(display, keymapParts)) {}

  bool isValid() const { return original_ != nullptr && working_ != nullptr; }
  XkbDescPtr original() const { return original_.get(); }
  XkbDescPtr working() const { return working_.get(); }

  // Keycodes with no keysym at all in the original keymap, in ascending order.
  std::vector<int> spareKeycodes() const {
    std::vector<int> spare;
    for (int keycode = original_->min_key_code; keycode <= original_->max_key_code; ++keycode) {
      const KeySym* keysyms = XkbKeySymsPtr(original_, keycode);
      if (std::all_of(keysyms, keysyms + XkbKeyNumSyms(original_, keycode),
                      [](KeySym keysym) { return keysym == NoSymbol; })) {
        spare.push_back(keycode);
      }
    }
    return spare;
  }

private:
  KeymapPtr original_;
  KeymapPtr working_;
};

} // namespace

using Clock = KeycodePool::Clock;

// Keycodes free for other characters are bound once at least this share of them (one in four)
// is, or when the front key needs one: each binding costs every client a keymap reload.
constexpr std::size_t batchShare = 4;

struct XTestKeyboard::State final : TypingQueue::Route {
  Display* display = nullptr;
  bool hasXTest = false;
  // The keymap and the spare keycodes' bindings of the typing under way: read when typing
  // starts, dropped once the keycodes have their own keysyms back.
  std::unique_ptr<Keymap> keymap;
  std::unique_ptr<KeycodePool> pool;
  // What the focused field reports of the keys; null where nothing reports.
  std::shared_ptr<KeyEcho> echo;
  // The presses of the text being typed, by key, while its field reports them.
  std::vector<KeycodePool::PressId> pressesOfText;
  std::size_t keysOfText = 0;
  // Said once a text: a key came out as another character.
  bool toldWrongKey = false;
  // Catches the errors of a step's requests.
  std::optional<ErrorTrap> trap;
  TypingQueue queue{*this};

  bool isConnected() const { return display != nullptr && hasXTest; }

  // Sends the key symbol maps of keycodes first..last from the description in one request, so
  // that clients get one keymap notice however scattered the bound keycodes are. XKB takes the
  // keys in between as they are, key types included; the core request would recompute their
  // types from their core keysyms, and it would need a request per block of neighbours.
  void sendKeys(XkbDescPtr description, int first, int last) {
    XkbMapChangesRec changes{};
    changes.changed = XkbKeySymsMask;
    changes.first_key_sym = static_cast<KeyCode>(first);
    changes.num_key_syms = static_cast<unsigned char>(last - first + 1);
    XkbChangeMap(display, description, &changes);
  }

  void tap(KeyCode keycode) {
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
  }

  // Binds each keycode to its keysym alone, on one level, so that neither Shift nor Caps Lock
  // changes what it types.
  void bind(const std::map<int, KeySym>& keysymOf) {
    XkbDescPtr working = keymap->working();
    for (const auto& [keycode, keysym] : keysymOf) {
      int types[XkbNumKbdGroups] = {XkbOneLevelIndex};
      XkbChangeTypesOfKey(working, keycode, 1, XkbGroup1Mask, types, nullptr);
      if (KeySym* keysyms = XkbResizeKeySyms(working, keycode, 1); keysyms != nullptr) {
        keysyms[0] = keysym;
      }
    }
    sendKeys(working, keysymOf.begin()->first, keysymOf.rbegin()->first);
  }

  // Gives the bound keycodes their own keysyms back and ends the typing.
  void restore() {
    if (pool) {
      const std::vector<int> keycodes = pool->boundKeycodes();
      if (!keycodes.empty()) {
        ErrorTrap restoring(display);
        sendKeys(keymap->original(), keycodes.front(), keycodes.back());
      }
    }
    pool.reset();
    keymap.reset();
    if (echo) {
      echo->stop();
    }
  }

  // Reads the keymap afresh when typing starts: a layout switch replaces it, and a keycode that
  // was spare before may carry a key by now. False when there is nothing to type with.
  bool startTyping() {
    if (pool) {
      return true;
    }
    auto read = std::make_unique<Keymap>(display);
    if (!read->isValid()) {
      return false;
    }
    std::vector<int> spare = read->spareKeycodes();
    if (spare.empty()) {
      return false;
    }
    keymap = std::move(read);
    pool = std::make_unique<KeycodePool>(std::move(spare), mappingSettleTime, keycodeReuseInterval);
    return true;
  }

  // The keyboard's own keycode for a named key's keysym, in the server's keymap as it is now:
  // never one of the spare keycodes that a text bound it to, which is rebound or given back once
  // the text's presses on it are a safe interval old, whatever was pressed on it since.
  std::optional<KeyCode> ownKeycodeFor(KeySym keysym) const {
    const KeymapPtr now = readKeymap(display, XkbKeySymsMask);
    if (now == nullptr) {
      return std::nullopt;
    }
    const std::vector<int> bound = pool ? pool->boundKeycodes() : std::vector<int>{};
    const std::optional<int> keycode = keycodeCarrying(now.get(), keysym, bound);
    return keycode ? std::optional(static_cast<KeyCode>(*keycode)) : std::nullopt;
  }

  void stepBegins() override {
    if (display != nullptr) {
      trap.emplace(display);
    }
  }

  TypingQueue::Next admit(const TypingQueue::Text&, Clock::time_point) override {
    return isConnected() ? TypingQueue::Next::goOn() : TypingQueue::Next::failAll();
  }

  // Follows the field the text goes to, where it reports what it gets.
  TypingQueue::Next begin(const TypingQueue::Text& text) override {
    if (!startTyping()) {
      qCWarning(platformLog, "Nothing can be typed through XTest: the keymap has no spare keycode");
      return TypingQueue::Next::failAll();
    }
    pressesOfText.clear();
    keysOfText = text.keysyms.size();
    toldWrongKey = false;
    const bool confirmed =
        echo && text.inserted &&
        echo->follow(*text.inserted, [this](std::size_t handled, std::optional<std::size_t> wrong) {
          heard(handled, wrong);
        });
    if (echo && !confirmed) {
      echo->stop();
    }
    pool->expectConfirmations(confirmed);
    return TypingQueue::Next::goOn();
  }

  void heard(std::size_t handled, std::optional<std::size_t> wrongKey) {
    if (wrongKey && !std::exchange(toldWrongKey, true)) {
      qCWarning(platformLog, "A typed key reached the field as another character than it was "
                             "bound to");
    }
    if (pool && handled > 0 && handled <= pressesOfText.size()) {
      pool->confirmed(pressesOfText[handled - 1]);
      queue.wake();
    }
  }

  // Binds what the keys ahead need on the keycodes that are free, in one request, when the
  // front key needs it or enough keycodes are free for a batch; then presses the front key
  // once its binding has reached the clients, or waits.
  TypingQueue::Next send(std::span<const KeySym> ahead, Clock::time_point now) override {
    if (!startTyping()) {
      qCWarning(platformLog, "Nothing can be typed through XTest: the keymap has no spare keycode");
      return TypingQueue::Next::failAll();
    }
    const KeySym keysym = ahead.front();
    const KeycodePool::Plan plan = pool->plan(ahead, now);
    const bool frontMissing = !pool->settledAt(keysym);
    if (!plan.bind.empty() &&
        (frontMissing || plan.bind.size() >= std::max<std::size_t>(1, pool->size() / batchShare))) {
      bind(plan.bind);
      XSync(display, False);
      pool->bound(plan.bind, Clock::now());
    }
    if (const auto keycode = pool->keycodeFor(keysym, Clock::now())) {
      tap(static_cast<KeyCode>(*keycode));
      const KeycodePool::PressId press = pool->pressed(*keycode, now);
      if (pressesOfText.size() == keysOfText - ahead.size()) {
        pressesOfText.push_back(press);
      }
      return TypingQueue::Next::sent();
    }
    XFlush(display);
    if (const auto settled = pool->settledAt(keysym)) {
      return TypingQueue::Next::waitUntil(*settled);
    }
    return TypingQueue::Next::waitUntil(plan.retryAt.value_or(now + TypingQueue::runInterval));
  }

  // With nothing left to type, gives the keycodes back once their safe interval is over.
  std::optional<Clock::time_point> idle(Clock::time_point now) override {
    if (!pool) {
      return std::nullopt;
    }
    if (!pool->boundKeycodes().empty() && now < pool->restoreAt()) {
      return pool->restoreAt();
    }
    restore();
    // Nothing reads this connection's events; drop the keymap notices our changes brought.
    XSync(display, True);
    return std::nullopt;
  }

  bool stepEnds(std::size_t) override {
    if (display != nullptr) {
      XFlush(display);
    }
    trap.reset();
    return true;
  }
};

XTestKeyboard::XTestKeyboard(const std::string& displayName, std::shared_ptr<KeyEcho> echo)
    : state_(std::make_unique<State>()) {
  state_->echo = std::move(echo);
  state_->display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (state_->display == nullptr) {
    qCInfo(platformLog, "No X display to type into through XTest");
    return;
  }
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  state_->hasXTest =
      XTestQueryExtension(state_->display, &eventBase, &errorBase, &major, &minor) != 0;
  if (!state_->hasXTest) {
    qCWarning(platformLog, "The X display has no XTest extension: nothing can be typed");
  }
}

XTestKeyboard::~XTestKeyboard() {
  state_->queue.drop();
  if (state_->display != nullptr) {
    state_->restore();
    XCloseDisplay(state_->display);
  }
}

bool XTestKeyboard::isConnected() const {
  return state_->isConnected();
}

void XTestKeyboard::typeText(std::string_view utf8, TypingDone done) {
  state_->queue.add(isConnected() ? Keysyms::keysymsFor(utf8) : std::vector<KeySym>{},
                    std::move(done), Keysyms::insertedByTyping(utf8));
}

bool XTestKeyboard::isTyping() const {
  return state_->queue.isTyping();
}

bool XTestKeyboard::pressKey(std::string_view name) {
  const std::optional<unsigned long> keysym = Keysyms::keysymForKeyName(name);
  if (!keysym || !isConnected()) {
    return false;
  }
  Display* display = state_->display;
  ErrorTrap trap(display);
  const std::optional<KeyCode> keycode = state_->ownKeycodeFor(*keysym);
  if (!keycode) {
    return false;
  }
  state_->tap(*keycode);
  XSync(display, True);
  return true;
}

} // namespace quillon
