#pragma once
// Typing text and pressing the relay's named keys with XTest, on a display connection of its
// own. Arbitrary Unicode is typed by binding each distinct character of a run to a spare keycode
// (one with no keysym), letting clients pick up the new mapping, tapping the keys, and, once the
// text is typed and clients have read the presses, putting the mapping back.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

namespace XTestTyping {

// Longest run of UTF-16 units typed with one keymap change.
inline constexpr std::size_t runLength = 16;

// The units cut into consecutive runs of at most `maxUnits` units (at least 2), in order; a run
// that would end between the two halves of a surrogate pair, or between a carriage return and
// the line feed after it, ends one unit earlier instead.
std::vector<std::u16string_view> runs(std::u16string_view units, std::size_t maxUnits = runLength);

// The keysym that types the scalar: Return for a line feed or carriage return, Tab for a tab,
// the Latin-1 keysym for U+0020..U+007E and U+00A0..U+00FF, the Unicode keysym (0x01000000 +
// scalar) above U+00FF; 0 (NoSymbol, not typed) for the other control characters, NUL included.
unsigned long keysymFor(char32_t scalar);

// The keysyms that type the units, in order: keysymFor of each scalar, a carriage return
// followed by a line feed as one Return (one line break, not two), and nothing for the scalars
// that have no keysym.
std::vector<unsigned long> keysymsFor(std::u16string_view units);

} // namespace XTestTyping

class XTestKeyboard {
public:
  // How long clients get to pick up a keymap change before the keys that use it are tapped.
  static constexpr std::chrono::milliseconds mappingSettleTime{50};

  // Connects to the display by name; an empty name means $DISPLAY.
  explicit XTestKeyboard(const std::string& displayName = {});
  ~XTestKeyboard();
  XTestKeyboard(const XTestKeyboard&) = delete;
  XTestKeyboard& operator=(const XTestKeyboard&) = delete;

  // False when the display could not be opened or has no XTest extension; nothing is typed then.
  bool isConnected() const;

  // Types the UTF-8 text into the focused window, in runs of XTestTyping::runLength units.
  // Blocks the calling thread for mappingSettleTime per run, and once more before the keymap is
  // put back.
  void typeText(std::string_view utf8);

  // Presses and releases one of the six key names ("delete" is BackSpace); false, with nothing
  // sent, for any other name or when the key cannot be pressed.
  bool pressKey(std::string_view name);

private:
  struct State;
  struct Typing;
  std::unique_ptr<State> state_;
};

} // namespace quillon
