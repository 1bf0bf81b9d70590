#include "Quillon/platform/linux/XTestKeyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <thread>
#include <utility>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/relay/KeyNames.h"

namespace quillon {

namespace XTestTyping {
namespace {

constexpr bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr char32_t lineFeed = 0x0A;
constexpr char32_t carriageReturn = 0x0D;
constexpr char32_t tab = 0x09;
constexpr char32_t firstPrintableAscii = 0x20;
constexpr char32_t lastPrintableAscii = 0x7E;
constexpr char32_t firstPrintableLatin1 = 0xA0; // no-break space; U+007F..U+009F are controls
constexpr char32_t lastLatin1 = 0xFF;
constexpr unsigned long unicodeKeysymBase = 0x01000000;

} // namespace

std::vector<std::u16string_view> runs(std::u16string_view units, std::size_t maxUnits) {
  // A run of one unit could never hold a surrogate pair.
  maxUnits = std::max<std::size_t>(maxUnits, 2);
  std::vector<std::u16string_view> result;
  while (!units.empty()) {
    std::size_t length = std::min(maxUnits, units.size());
    if (length < units.size() &&
        (isHighSurrogate(units[length - 1]) ||
         (units[length - 1] == carriageReturn && units[length] == lineFeed))) {
      --length;
    }
    result.push_back(units.substr(0, length));
    units.remove_prefix(length);
  }
  return result;
}

unsigned long keysymFor(char32_t scalar) {
  if (scalar == lineFeed || scalar == carriageReturn) {
    return XK_Return;
  }
  if (scalar == tab) {
    return XK_Tab;
  }
  if ((scalar >= firstPrintableAscii && scalar <= lastPrintableAscii) ||
      (scalar >= firstPrintableLatin1 && scalar <= lastLatin1)) {
    return scalar; // Latin-1 keysyms are the code points themselves
  }
  if (scalar > lastLatin1) {
    return unicodeKeysymBase + scalar;
  }
  return NoSymbol;
}

std::vector<unsigned long> keysymsFor(std::u16string_view units) {
  std::vector<unsigned long> keysyms;
  bool afterCarriageReturn = false;
  for (const char32_t scalar : tessel::scalars(tessel::fromUtf16(units))) {
    const bool pairedLineFeed = scalar == lineFeed && afterCarriageReturn;
    afterCarriageReturn = scalar == carriageReturn;
    if (pairedLineFeed) {
      continue;
    }
    if (const unsigned long keysym = keysymFor(scalar); keysym != NoSymbol) {
      keysyms.push_back(keysym);
    }
  }
  return keysyms;
}

} // namespace XTestTyping

namespace {

// The relay's key names and the keys they press; "delete" deletes backward.
constexpr std::array<std::pair<std::string_view, KeySym>, 6> namedKeys = {{
    {tessel::MacRelay::returnKey, XK_Return},
    {tessel::MacRelay::deleteKey, XK_BackSpace},
    {tessel::MacRelay::leftKey, XK_Left},
    {tessel::MacRelay::rightKey, XK_Right},
    {tessel::MacRelay::upKey, XK_Up},
    {tessel::MacRelay::downKey, XK_Down},
}};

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

// The XKB keymap as read at the start of one typing: `original` to put back at the end,
// `working` to carry the bindings.
class Keymap {
public:
  explicit Keymap(Display* display)
      : original_(XkbGetMap(display, keymapParts, XkbUseCoreKbd)),
        working_(XkbGetMap(display, keymapParts, XkbUseCoreKbd)) {}
  ~Keymap() {
    for (XkbDescPtr description : {original_, working_}) {
      if (description != nullptr) {
        XkbFreeKeyboard(description, 0, True);
      }
    }
  }
  Keymap(const Keymap&) = delete;
  Keymap& operator=(const Keymap&) = delete;

  bool isValid() const {
    return original_ != nullptr && working_ != nullptr && original_->map != nullptr &&
           working_->map != nullptr;
  }
  XkbDescPtr original() const { return original_; }
  XkbDescPtr working() const { return working_; }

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
  static constexpr unsigned keymapParts = XkbKeyTypesMask | XkbKeySymsMask;
  XkbDescPtr original_;
  XkbDescPtr working_;
};

// The keysyms cut into groups with at most `limit` distinct keysyms each, in order.
std::vector<std::vector<KeySym>> groupsWithinDistinct(const std::vector<KeySym>& keysyms,
                                                      std::size_t limit) {
  std::vector<std::vector<KeySym>> groups;
  std::vector<KeySym> distinct;
  for (const KeySym keysym : keysyms) {
    const bool known = std::find(distinct.begin(), distinct.end(), keysym) != distinct.end();
    if (groups.empty() || (!known && distinct.size() == limit)) {
      groups.emplace_back();
      distinct.clear();
    }
    if (!known) {
      distinct.push_back(keysym);
    }
    groups.back().push_back(keysym);
  }
  return groups;
}

} // namespace

struct XTestKeyboard::State {
  Display* display = nullptr;
  bool hasXTest = false;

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

  // Binds each keycode of `keysymOf` (keycode → keysym) to its keysym alone, on one level, so
  // that neither Shift nor Caps Lock changes what it types.
  void bind(const std::map<int, KeySym>& keysymOf, const Keymap& keymap) {
    XkbDescPtr working = keymap.working();
    for (const auto& [keycode, keysym] : keysymOf) {
      int types[XkbNumKbdGroups] = {XkbOneLevelIndex};
      XkbChangeTypesOfKey(working, keycode, 1, XkbGroup1Mask, types, nullptr);
      if (KeySym* keysyms = XkbResizeKeySyms(working, keycode, 1); keysyms != nullptr) {
        keysyms[0] = keysym;
      }
    }
    sendKeys(working, keysymOf.begin()->first, keysymOf.rbegin()->first);
  }

  void restore(const std::set<int>& keycodes, const Keymap& keymap) {
    sendKeys(keymap.original(), *keycodes.begin(), *keycodes.rbegin());
  }
};

namespace {

// A plain sleep, not a nested Qt event loop: a loop would let the next relay message start
// typing in the middle of this one, on the same keycodes.
void settle() {
  std::this_thread::sleep_for(XTestKeyboard::mappingSettleTime);
}

} // namespace

// One typeText call. Clients translate a key press with the keymap they hold when they get to
// it, and they fetch a changed keymap when they read the change notice, which may well be after
// the presses that came before it. So a keycode's binding changes only when a settle time has
// passed both since it was bound (before its taps) and since it was last tapped (before it is
// bound anew or restored): consecutive groups take turns on the spare keycodes where there are
// enough of them, and the original rows come back once, at the end.
struct XTestKeyboard::Typing {
  State& state;
  const Keymap& keymap;
  const std::vector<int>& spare;
  std::vector<int> justTapped; // keycodes whose presses clients may not have translated yet
  std::set<int> bound;         // every keycode bound so far, restored at the end

  // Types keysyms of which at most spare.size() are distinct.
  void type(const std::vector<KeySym>& keysyms) {
    std::vector<KeySym> distinct;
    for (const KeySym keysym : keysyms) {
      if (std::find(distinct.begin(), distinct.end(), keysym) == distinct.end()) {
        distinct.push_back(keysym);
      }
    }
    std::vector<int> free;
    std::copy_if(spare.begin(), spare.end(), std::back_inserter(free), [&](int keycode) {
      return std::find(justTapped.begin(), justTapped.end(), keycode) == justTapped.end();
    });
    if (free.size() < distinct.size()) {
      settle();
      free = spare;
    }
    std::map<KeySym, int> keycodeOf;
    std::map<int, KeySym> keysymOf;
    for (std::size_t index = 0; index < distinct.size(); ++index) {
      keycodeOf.emplace(distinct[index], free[index]);
      keysymOf.emplace(free[index], distinct[index]);
    }

    state.bind(keysymOf, keymap);
    XSync(state.display, False);
    settle();
    for (const KeySym keysym : keysyms) {
      state.tap(static_cast<KeyCode>(keycodeOf.at(keysym)));
    }
    XSync(state.display, False);

    justTapped.clear();
    for (const auto& [keycode, keysym] : keysymOf) {
      justTapped.push_back(keycode);
      bound.insert(keycode);
    }
  }

  void finish() {
    if (bound.empty()) {
      return;
    }
    settle();
    state.restore(bound, keymap);
  }
};

XTestKeyboard::XTestKeyboard(const std::string& displayName) : state_(std::make_unique<State>()) {
  state_->display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (state_->display == nullptr) {
    return;
  }
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  state_->hasXTest =
      XTestQueryExtension(state_->display, &eventBase, &errorBase, &major, &minor) != 0;
}

XTestKeyboard::~XTestKeyboard() {
  if (state_->display != nullptr) {
    XCloseDisplay(state_->display);
  }
}

bool XTestKeyboard::isConnected() const {
  return state_->display != nullptr && state_->hasXTest;
}

void XTestKeyboard::typeText(std::string_view utf8) {
  if (!isConnected() || utf8.empty()) {
    return;
  }
  Display* display = state_->display;
  ErrorTrap trap(display);
  // Read afresh for every text: a layout switch replaces the keymap, and a keycode that was
  // spare at start-up may carry a key by now.
  const Keymap keymap(display);
  if (!keymap.isValid()) {
    return;
  }
  const std::vector<int> spare = keymap.spareKeycodes();
  if (spare.empty()) {
    return;
  }
  const std::u16string units = tessel::toUtf16(utf8);
  Typing typing{*state_, keymap, spare, {}, {}};
  for (const std::u16string_view run : XTestTyping::runs(units)) {
    const std::vector<KeySym> keysyms = XTestTyping::keysymsFor(run);
    for (const auto& group : groupsWithinDistinct(keysyms, spare.size())) {
      typing.type(group);
    }
  }
  typing.finish();
  // Nothing reads this connection's events; drop the keymap notices our own changes brought.
  XSync(display, True);
}

bool XTestKeyboard::pressKey(std::string_view name) {
  const auto key = std::find_if(namedKeys.begin(), namedKeys.end(),
                                [name](const auto& entry) { return entry.first == name; });
  if (key == namedKeys.end() || !isConnected()) {
    return false;
  }
  Display* display = state_->display;
  const KeyCode keycode = XKeysymToKeycode(display, key->second);
  if (keycode == 0) {
    return false;
  }
  ErrorTrap trap(display);
  state_->tap(keycode);
  XSync(display, True);
  return true;
}

} // namespace quillon
