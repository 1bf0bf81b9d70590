#pragma once
// The keysyms that type a text and press the relay's named keys: what every typing route that
// sends keysyms (XTest, the Wayland virtual keyboard, the desktop portal) types, and what a typed
// text puts into a field.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::Keysyms {

// The keysym that types the scalar: Return for a line feed or carriage return, Tab for a tab,
// the Latin-1 keysym for U+0020..U+007E and U+00A0..U+00FF, the Unicode keysym (0x01000000 +
// scalar) above U+00FF; 0 (NoSymbol, not typed) for the other control characters, NUL included.
unsigned long keysymFor(char32_t scalar);

// The keysyms that type the UTF-8 text, in order: keysymFor of each scalar, a carriage return
// followed by a line feed as one Return (one line break, not two), and nothing for the scalars
// that have no keysym.
std::vector<unsigned long> keysymsFor(std::string_view utf8);

// The text that typing the UTF-8 text puts into a field: its scalars that have a keysym;
// absent when typing it presses Return or Tab, which do what the field makes of them.
std::optional<std::string> insertedByTyping(std::string_view utf8);

// The scalar that a keysym of keysymFor puts into a field; absent for Return, Tab and any keysym
// keysymFor does not give.
std::optional<char32_t> insertedBy(unsigned long keysym);

// What a multi-line field shows once the UTF-8 text was typed into it: its scalars that have a
// keysym, each line break (a carriage return, a line feed, or the pair) as a line feed. A field
// that makes something else of Return or Tab (a single-line field, a browser's text area, which
// moves the focus on Tab) shows something else, so the text is not found there.
std::string shownByTyping(std::string_view utf8);

// The keysym that the key name presses ("delete" is BackSpace, which deletes backward); absent
// for a name that is not one of the six.
std::optional<unsigned long> keysymForKeyName(std::string_view name);

} // namespace quillon::Keysyms
