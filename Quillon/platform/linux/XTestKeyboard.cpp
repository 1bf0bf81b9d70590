#include "Quillon/platform/linux/XTestKeyboard.h"

// Qt before Xlib, whose macros (None, Status, KeyPress…) clash with Qt's names.
#include <QLoggingCategory>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "Quillon/platform/linux/KeyEcho.h"
#include "Quillon/platform/linux/KeyTypeLevels.h"
#include "Quillon/platform/linux/KeycodePool.h"
#include "Quillon/platform/linux/Keysyms.h"
#include "Quillon/platform/linux/PlatformLog.h"
#include "Quillon/platform/linux/TypingQueue.h"
#include "Quillon/platform/linux/X11InputActivity.h"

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

// The key actions too: widening a key to two levels resizes its actions, which Xlib looks up
// without checking that they were read.
constexpr unsigned keymapParts = XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask;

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

// The pool's slots are the spare keycodes' levels: a keycode itself for its first level, the
// keycode plus this for its second, which Shift reaches. Two keysyms a keycode double what the
// few spare keycodes carry at once.
constexpr int shiftedSlot = 256;

// What a press on one of the keyboard's own keycodes is counted as in the pool.
constexpr int noSpareKeycode = -1;

int keycodeOfSlot(int slot) {
  return slot % shiftedSlot;
}

int levelOfSlot(int slot) {
  return slot < shiftedSlot ? 0 : 1;
}

// The eight core modifiers, one bit each.
constexpr unsigned coreModifiers = 0xFF;
constexpr int coreModifierCount = 8;
// XQueryKeymap's bitmap of the keys down.
constexpr int keymapBytes = 32;
constexpr int bitsPerByte = 8;

// The key types of the keymap, as KeyTypeLevels reads them.
std::vector<KeyType> keyTypesOf(XkbDescPtr keymap) {
  std::vector<KeyType> types;
  for (int index = 0; index < keymap->map->num_types; ++index) {
    const XkbKeyTypeRec& type = keymap->map->types[index];
    KeyType read{type.mods.mask, type.num_levels, {}};
    for (int entry = 0; entry < type.map_count; ++entry) {
      const XkbKTMapEntryRec& mapEntry = type.map[entry];
      read.map.push_back({mapEntry.active != 0, mapEntry.mods.mask, mapEntry.level,
                          type.preserve != nullptr ? type.preserve[entry].mask : 0U});
    }
    types.push_back(std::move(read));
  }
  return types;
}

// Presses a modifier key through XTest. The server drops the press of a modifier key that XTest's
// own device still counts as down, which it does after pressing a key the user holds on another
// device and the user let go of since: releasing it first makes the press count.
void pressModifierKey(Display* display, KeyCode keycode) {
  XTestFakeKeyEvent(display, keycode, False, CurrentTime);
  XTestFakeKeyEvent(display, keycode, True, CurrentTime);
}

// The modifiers that would change what a key types: all but Num Lock's, which changes only the
// keypad. Caps Lock too, whatever the key's type: Chromium capitalises Latin letters under it by
// a rule of its own.
unsigned interferingModifiers(Display* display) {
  return coreModifiers & ~XkbKeysymToModifiers(display, XK_Num_Lock);
}

bool isKeyDown(std::span<const char> keyBits, KeyCode keycode) {
  const auto byte = static_cast<std::size_t>(keycode / bitsPerByte);
  return byte < keyBits.size() &&
         (static_cast<unsigned char>(keyBits[byte]) & (1U << (keycode % bitsPerByte))) != 0;
}

// The keys down on the user's own keyboards: every slave keyboard but XTest's. The core
// keyboard cannot tell, as a key that XTest released reads as up there while the user still
// holds it. Absent when the server cannot tell (no XInput).
std::optional<std::set<KeyCode>> keysHeldByUser(Display* display) {
  int opcode = 0;
  int eventBase = 0;
  int errorBase = 0;
  if (!XQueryExtension(display, INAME, &opcode, &eventBase, &errorBase)) {
    return std::nullopt;
  }
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  if (devices == nullptr) {
    return std::nullopt;
  }
  std::set<KeyCode> held;
  for (const XIDeviceInfo& device : std::span(devices, static_cast<std::size_t>(count))) {
    if (device.use != XISlaveKeyboard || device.name == nullptr ||
        X11InputActivity::isXTestDeviceName(device.name)) {
      continue;
    }
    XDevice* opened = XOpenDevice(display, static_cast<XID>(device.deviceid));
    if (opened == nullptr) {
      continue;
    }
    if (XDeviceState* state = XQueryDeviceState(display, opened); state != nullptr) {
      XInputClass* input = state->data;
      for (int index = 0; index < state->num_classes; ++index) {
        if (input->c_class == KeyClass) {
          const auto* keys = reinterpret_cast<const XKeyState*>(input);
          for (int keycode = 0; keycode < keys->num_keys; ++keycode) {
            if (isKeyDown(keys->keys, static_cast<KeyCode>(keycode))) {
              held.insert(static_cast<KeyCode>(keycode));
            }
          }
        }
        input = reinterpret_cast<XInputClass*>(reinterpret_cast<char*>(input) + input->length);
      }
      XFreeDeviceState(state);
    }
    XCloseDevice(display, opened);
  }
  XIFreeDeviceInfo(devices);
  return held;
}

// The user's modifiers, set aside while a step's keys go and put back after it, so that the
// keys read as typed and the keyboard is as the user left it: the modifier keys the user holds
// are released and pressed again where the user still holds them, the modifiers latched or
// locked are unlatched or unlocked and latched or locked again. Num Lock stays on: it changes
// only the keypad.
class UserModifiers {
public:
  // The modifiers that would change what the keys type.
  void setInterfering(unsigned modifiers) { interfering_ = modifiers; }

  // Sets the user's modifiers aside, once a step; whether Lock stays on for the keys.
  bool setAside(Display* display) {
    if (setAside_) {
      return lockOn_;
    }
    setAside_ = true;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
      return lockOn_ = false;
    }
    if (const unsigned held = state.base_mods & interfering_; held != 0) {
      releaseKeysOf(display, held);
    }
    unlocked_ = state.locked_mods & interfering_;
    if (unlocked_ != 0) {
      XkbLockModifiers(display, XkbUseCoreKbd, unlocked_, 0);
    }
    unlatched_ = state.latched_mods & interfering_;
    if (unlatched_ != 0) {
      XkbLatchModifiers(display, XkbUseCoreKbd, unlatched_, 0);
    }
    lockOn_ = (state.mods & ~interfering_ & LockMask) != 0;
    return lockOn_;
  }

  // Puts back what setAside() took away. A modifier key that a keyboard of the user's held is
  // pressed again only while one still holds it: one let go of meanwhile would stay held by
  // XTest's device until the user tapped it again. One that only XTest's device held (another
  // program's synthetic press, which cannot be followed) is pressed again.
  void putBack(Display* display) {
    const std::optional<std::set<KeyCode>> stillHeld =
        heldByUser_.empty() ? std::nullopt : keysHeldByUser(display);
    for (const KeyCode keycode : released_) {
      if (!heldByUser_.contains(keycode) || !stillHeld || stillHeld->contains(keycode)) {
        pressModifierKey(display, keycode);
      }
    }
    heldByUser_.clear();
    if (unlatched_ != 0) {
      XkbLatchModifiers(display, XkbUseCoreKbd, unlatched_, unlatched_);
    }
    if (unlocked_ != 0) {
      XkbLockModifiers(display, XkbUseCoreKbd, unlocked_, unlocked_);
    }
    released_.clear();
    unlocked_ = unlatched_ = 0;
    setAside_ = false;
  }

private:
  // Releases the keys down that carry the modifiers.
  void releaseKeysOf(Display* display, unsigned modifiers) {
    const std::set<KeyCode> userKeys = keysHeldByUser(display).value_or(std::set<KeyCode>{});
    std::array<char, keymapBytes> down{};
    XQueryKeymap(display, down.data());
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map == nullptr) {
      return;
    }
    for (int modifier = 0; modifier < coreModifierCount; ++modifier) {
      if ((modifiers & (1U << static_cast<unsigned>(modifier))) == 0) {
        continue;
      }
      for (int index = 0; index < map->max_keypermod; ++index) {
        const KeyCode keycode = map->modifiermap[modifier * map->max_keypermod + index];
        if (keycode != 0 && isKeyDown(down, keycode) &&
            std::find(released_.begin(), released_.end(), keycode) == released_.end()) {
          XTestFakeKeyEvent(display, keycode, False, CurrentTime);
          released_.push_back(keycode);
          if (userKeys.contains(keycode)) {
            heldByUser_.insert(keycode);
          }
        }
      }
    }
    XFreeModifiermap(map);
  }

  unsigned interfering_ = coreModifiers;
  bool setAside_ = false;
  bool lockOn_ = false;
  std::vector<KeyCode> released_;
  // The released keys that a keyboard of the user's held.
  std::set<KeyCode> heldByUser_;
  unsigned unlocked_ = 0;
  unsigned unlatched_ = 0;
};

struct XTestKeyboard::State final : TypingQueue::Route {
  Display* display = nullptr;
  bool hasXTest = false;
  // The keymap and the spare keycodes' bindings of the typing under way: read when typing
  // starts, dropped once the keycodes have their own keysyms back.
  std::unique_ptr<Keymap> keymap;
  std::unique_ptr<KeycodePool> pool;
  // What each bound keycode carries on its two levels (NoSymbol for nothing), and what each slot
  // carried before its binding: a client that has not fetched the binding types that.
  std::map<int, std::array<KeySym, 2>> levels;
  std::map<int, KeySym> previousOfSlot;
  // The keycode of Shift, which reaches a spare keycode's second level.
  std::optional<KeyCode> shiftKeycode;
  // The keymap's type that gives a spare keycode its two levels under Caps Lock as without it
  // (KeyTypeLevels), for the clients that follow XKB; absent where the keymap has none.
  std::optional<std::size_t> levelTypeIndex;
  std::optional<KeyType> levelType;
  UserModifiers userModifiers;
  // What the focused field reports of the keys; null where nothing reports.
  std::shared_ptr<KeyEcho> echo;
  // The presses of the text being typed, by key, while its field reports them.
  std::vector<KeycodePool::PressId> pressesOfText;
  std::size_t keysOfText = 0;
  // Said once a text: the field showed another character in a key's place.
  bool toldWrongKey = false;
  // Catches the errors of a step's requests.
  std::optional<ErrorTrap> trap;
  // The text the focus is watched for: the window that had the input focus as it began, and
  // whether the element it began in has lost the focus since (the echo tells).
  std::optional<std::uint64_t> watchedText;
  Window textWindow = 0;
  bool watchingElement = false;
  bool elementLeft = false;
  // After a Tab, which moves the focus in some fields, the text's next key waits until then for
  // the echo to tell whether it did.
  std::optional<Clock::time_point> afterTabUntil;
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

  // Presses a slot's keycode, with Shift held where its level needs it: for the second level,
  // or under Caps Lock for the first.
  void tapSlot(int slot) {
    const auto keycode = static_cast<KeyCode>(keycodeOfSlot(slot));
    const bool lockOn = userModifiers.setAside(display);
    bool withShift = levelOfSlot(slot) == 1;
    if (levelType) {
      withShift = shiftReaching(*levelType, levelOfSlot(slot), lockOn).value_or(withShift);
    }
    if (!withShift || !shiftKeycode) {
      tap(keycode);
      return;
    }
    pressModifierKey(display, *shiftKeycode);
    tap(keycode);
    XTestFakeKeyEvent(display, *shiftKeycode, False, CurrentTime);
  }

  // What a press on a keycode's level reads: a level that carries nothing reads the other one
  // (a one-level key ignores Shift; the two levels of the lock-proof type carry the same keysym
  // then), except the first level of a key bound on its second only without that type.
  KeySym shownOn(int keycode, int level) const {
    const auto found = levels.find(keycode);
    if (found == levels.end()) {
      return NoSymbol;
    }
    const std::array<KeySym, 2>& keysymsOfKey = found->second;
    const auto index = static_cast<std::size_t>(level);
    if (keysymsOfKey.at(index) != NoSymbol || (level == 0 && !levelType)) {
      return keysymsOfKey.at(index);
    }
    return keysymsOfKey.at(1 - index);
  }

  // Binds the slots' keysyms, all in one request. Where the keymap has a type that consumes
  // Caps Lock on two levels, every bound keycode gets it, a level that carries nothing the other
  // level's keysym; else a keycode whose second level carries nothing has one level, one that
  // carries two has Shift's two levels. Rewriting a
  // keycode keeps the keysym of its other level, so a press on that level reads the same under
  // the old and the new keymap.
  void bind(const std::map<int, KeySym>& keysymOfSlot) {
    XkbDescPtr working = keymap->working();
    std::set<int> keycodes;
    for (const auto& [slot, keysym] : keysymOfSlot) {
      const int keycode = keycodeOfSlot(slot);
      previousOfSlot[slot] = shownOn(keycode, levelOfSlot(slot));
      levels[keycode][static_cast<std::size_t>(levelOfSlot(slot))] = keysym;
      keycodes.insert(keycode);
    }
    for (const int keycode : keycodes) {
      const std::array<KeySym, 2> keysymsOfKey = {shownOn(keycode, 0), shownOn(keycode, 1)};
      const int width = !levelType && levels[keycode][1] == NoSymbol ? 1 : 2;
      int types[XkbNumKbdGroups] = {levelTypeIndex ? static_cast<int>(*levelTypeIndex)
                                    : width == 1   ? XkbOneLevelIndex
                                                   : XkbTwoLevelIndex};
      XkbChangeTypesOfKey(working, keycode, 1, XkbGroup1Mask, types, nullptr);
      if (KeySym* keysyms = XkbResizeKeySyms(working, keycode, width); keysyms != nullptr) {
        std::copy_n(keysymsOfKey.begin(), width, keysyms);
      }
    }
    sendKeys(working, *keycodes.begin(), *keycodes.rbegin());
  }

  // The keycodes that carry a binding, in ascending order.
  std::vector<int> boundKeycodes() const {
    std::set<int> keycodes;
    if (pool) {
      for (const int slot : pool->boundKeycodes()) {
        keycodes.insert(keycodeOfSlot(slot));
      }
    }
    return {keycodes.begin(), keycodes.end()};
  }

  // Gives the bound keycodes their own keysyms back and ends the typing.
  void restore() {
    if (const std::vector<int> keycodes = boundKeycodes(); !keycodes.empty()) {
      ErrorTrap restoring(display);
      sendKeys(keymap->original(), keycodes.front(), keycodes.back());
    }
    pool.reset();
    keymap.reset();
    levels.clear();
    previousOfSlot.clear();
    if (echo) {
      echo->stop();
    }
  }

  // Gives the keycodes back once the clients have handled their last presses, as idle() does,
  // waiting here for at most the interval that makes an unconfirmed press safe: nothing else
  // will run on this keyboard's behalf once it is gone.
  void restoreWhenSafe() {
    if (pool && !pool->boundKeycodes().empty()) {
      const Clock::time_point now = Clock::now();
      std::this_thread::sleep_until(std::min(pool->restoreAt(), now + keycodeReuseInterval));
    }
    restore();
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
    // Each spare keycode's first level, then its second, reached with Shift, where the keymap
    // has a Shift key to press.
    shiftKeycode.reset();
    if (const auto shift = keycodeCarrying(read->original(), XK_Shift_L, {})) {
      shiftKeycode = static_cast<KeyCode>(*shift);
    }
    std::vector<int> levelSlots = spare;
    KeycodePool::SharedKeycodes shared;
    if (shiftKeycode) {
      for (const int keycode : spare) {
        levelSlots.push_back(keycode + shiftedSlot);
        shared.levels.emplace_back(keycode, keycode + shiftedSlot);
      }
    }
    // A key that is no character would go on both levels of its keycode: a client that knows no
    // physical key for a spare keycode may type the other level's character for it. (A text's
    // Return and Tab go on the keyboard's own keys.)
    shared.needsWholeKeycode = [](KeySym keysym) { return !Keysyms::insertedBy(keysym); };
    levelTypeIndex = lockProofTwoLevelType(keyTypesOf(read->working()));
    levelType.reset();
    if (levelTypeIndex) {
      levelType = keyTypesOf(read->working()).at(*levelTypeIndex);
    }
    userModifiers.setInterfering(interferingModifiers(display));
    keymap = std::move(read);
    pool = std::make_unique<KeycodePool>(levelSlots, mappingSettleTime, keycodeReuseInterval,
                                         std::move(shared), firstConfirmationLimit);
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
    const std::optional<int> keycode = keycodeCarrying(now.get(), keysym, boundKeycodes());
    return keycode ? std::optional(static_cast<KeyCode>(*keycode)) : std::nullopt;
  }

  void stepBegins() override {
    if (display != nullptr) {
      trap.emplace(display);
    }
  }

  // The window that has the input focus now.
  Window inputFocus() const {
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus;
  }

  // A text goes on only while the focus is where it began: once it has left, not one more key
  // goes, and the text ends untyped. A text that ends in a Tab ends untyped too where the Tab
  // moved the focus.
  TypingQueue::Next admit(const TypingQueue::Text& text, Clock::time_point now) override {
    if (!isConnected()) {
      return TypingQueue::Next::failAll();
    }
    const bool atEnd = text.next == text.keysyms.size();
    if (!text.begun || watchedText != text.serial || (atEnd && !afterTabUntil)) {
      return TypingQueue::Next::goOn();
    }
    const char* where = inputFocus() != textWindow ? "another window"
                        : elementLeft              ? "another element"
                                                   : nullptr;
    if (where != nullptr) {
      qCInfo(platformLog,
             "Typing stopped after %zu of %zu keys: the focus went from the field the text began "
             "in to %s",
             text.next, text.keysyms.size(), where);
      watchedText.reset();
      return TypingQueue::Next::failText();
    }
    if (afterTabUntil && now < *afterTabUntil) {
      return TypingQueue::Next::waitUntil(*afterTabUntil);
    }
    afterTabUntil.reset();
    return TypingQueue::Next::goOn();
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
    watchFocus(text.serial);
    return TypingQueue::Next::goOn();
  }

  // Notes where the focus is as the text begins.
  void watchFocus(std::uint64_t serial) {
    watchedText = serial;
    textWindow = inputFocus();
    elementLeft = false;
    afterTabUntil.reset();
    watchingElement = echo && echo->watchFocus([this, serial] {
      if (watchedText == serial) {
        elementLeft = true;
        queue.wake();
      }
    });
  }

  void heard(std::size_t handled, std::optional<std::size_t> wrongKey) {
    if (wrongKey && !std::exchange(toldWrongKey, true)) {
      qCWarning(platformLog,
                "The field showed another character in the place of a typed key: "
                "the key read with an old binding, or an insertion of the field's own");
    }
    if (pool && handled > 0 && handled <= pressesOfText.size()) {
      pool->confirmed(pressesOfText[handled - 1], Clock::now());
      queue.wake();
    }
  }

  // Binds what the keys ahead need on the keycodes that are free, in one request, as the pool
  // says; then presses the front key once its binding has reached the clients, or waits.
  TypingQueue::Next send(std::span<const KeySym> ahead, Clock::time_point now) override {
    if (!startTyping()) {
      qCWarning(platformLog, "Nothing can be typed through XTest: the keymap has no spare keycode");
      return TypingQueue::Next::failAll();
    }
    const KeySym keysym = ahead.front();
    if (isOwnKey(keysym)) {
      return sendOwnKey(keysym, ahead.size());
    }
    // The spare keycodes carry the keys up to the next one that goes on the keyboard's own.
    const auto ownKey = std::find_if(ahead.begin(), ahead.end(), isOwnKey);
    ahead = ahead.first(static_cast<std::size_t>(ownKey - ahead.begin()));
    const KeycodePool::Step step = pool->step(ahead, now);
    if (!step.bind.empty()) {
      bind(step.bind);
      XSync(display, False);
      pool->bound(step.bind, Clock::now());
    }
    if (step.holdUntil) {
      XFlush(display);
      return TypingQueue::Next::waitUntil(*step.holdUntil);
    }
    if (const auto keycode = pool->keycodeFor(keysym, Clock::now())) {
      const bool ofText = pressesOfText.size() == keysOfText - ahead.size();
      if (ofText && echo) {
        if (const auto previous = Keysyms::insertedBy(previousOfSlot[*keycode])) {
          echo->previousBinding(pressesOfText.size(), *previous);
        }
      }
      tapSlot(*keycode);
      const KeycodePool::PressId press = pool->pressed(*keycode, now);
      if (ofText) {
        pressesOfText.push_back(press);
      }
      return TypingQueue::Next::sent();
    }
    XFlush(display);
    if (const auto settled = pool->settledAt(keysym)) {
      return TypingQueue::Next::waitUntil(*settled);
    }
    return TypingQueue::Next::waitUntil(step.retryAt.value_or(now + TypingQueue::runInterval));
  }

  // A text's Return and Tab go on the keyboard's own keycodes, as the named keys do. A client
  // may drop Return on a keycode it knows no physical key of (Chromium does, and types the
  // characters around it). For a Tab on a spare keycode Chromium types a character that keycode
  // typed before, the first it typed there (after a text "ok", every Tab came out "o", however
  // many texts and bindings later), whatever the keymap now says. Where the field moves the
  // focus on a Tab (a browser's text area), the rest of the text stops (admit).
  static bool isOwnKey(KeySym keysym) { return keysym == XK_Return || keysym == XK_Tab; }

  TypingQueue::Next sendOwnKey(KeySym keysym, std::size_t keysAhead) {
    const std::optional<KeyCode> keycode = ownKeycodeFor(keysym);
    if (!keycode) {
      qCWarning(platformLog,
                "The keymap has no key of its own for a line break or a tab in a text");
      return TypingQueue::Next::failText();
    }
    userModifiers.setAside(display);
    tap(*keycode);
    if (keysym == XK_Tab && watchingElement) {
      afterTabUntil = Clock::now() + focusAfterTab;
    }
    // Counted among the presses, in order, though it holds no spare keycode.
    const KeycodePool::PressId press = pool->pressed(noSpareKeycode, Clock::now());
    if (pressesOfText.size() == keysOfText - keysAhead) {
      pressesOfText.push_back(press);
    }
    return TypingQueue::Next::sent();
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
      userModifiers.putBack(display);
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
    state_->restoreWhenSafe();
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

std::optional<std::chrono::steady_clock::time_point> XTestKeyboard::progressDueBy() const {
  return state_->queue.progressDueBy(longestKeyWait);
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
  // The key does what it does with no modifier, whatever the user holds, latches or locks.
  UserModifiers& userModifiers = state_->userModifiers;
  userModifiers.setInterfering(interferingModifiers(display));
  userModifiers.setAside(display);
  state_->tap(*keycode);
  userModifiers.putBack(display);
  XSync(display, True);
  return true;
}

} // namespace quillon
