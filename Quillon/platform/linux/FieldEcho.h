#pragma once
// What a text field's reports of its insertions say about the keys typed into it. Pure: the
// accessibility adapter (AtspiKeyEcho) feeds it the insertions the field reported, the typing
// routes learn from it which keys the field has handled.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quillon {

// Follows one typed text: each key puts one scalar of it into the field, the first at `start`.
// A reported insertion confirms the keys whose characters it holds at their places; a toolkit
// may report several keys in one insertion, so keys are matched by offset and content, never
// by counting reports. An insertion elsewhere (before the text, past it, inside a key's
// character) is someone else's and is ignored.
//
// Another character in a key's place confirms nothing: it may be someone else's (a browser's
// address bar completes what was typed at the caret), and a keycode rebound while its press is
// unread would type the new character. It is noted as a possibly wrong key for the log, and the
// key waits for a later key's confirmation. Only the character the key's keycode carried before
// its binding (previousBinding) is that key, read with the old keymap: handled, and wrong. An
// insertion that holds any other character, or runs past the text's end, is not the keys' alone
// (a field's inline completion fills in the rest of a suggestion after the first key): it
// confirms none of the keys it covers.
//
// A field whose reports do not show the keys (a password field reports the bullets it shows; one
// that completes inline reports the completion, and nothing while the keys only follow the
// suggestion) still shows where the next key's character goes: its caret, or the start of its
// selection. That place at the end of a key's character says that the key, and those before it,
// were handled. A place anywhere else (before the text, past it, inside a character) says
// nothing.
//
// Offsets count scalars, as AT-SPI says, or UTF-16 units, as Qt's bridge does; they differ only
// after a scalar outside the Basic Multilingual Plane, and an insertion is placed by whichever
// count puts its first character where it belongs.
class FieldEcho {
public:
  FieldEcho(std::string_view typed, std::size_t start);

  // The key's keycode carried `scalar` before it was bound to the key's character.
  void previousBinding(std::size_t key, char32_t scalar);
  // An insertion the field reported: `text` (UTF-8) at `offset`.
  void inserted(std::size_t offset, std::string_view text);
  // Where the field's next character goes now: its caret, or the start of its selection.
  void placed(std::size_t offset);
  // Whether the place tells nothing that the reports have not told: it is where the next key
  // goes after the keys handled.
  bool placeKnown(std::size_t offset) const;

  // One past the last key that reached the field: the field has handled every key before it (a
  // client handles its keys in order). 0 before any.
  std::size_t handled() const { return handled_; }
  // The first key whose place the field filled with another character (see above: possibly
  // someone else's); absent while none.
  std::optional<std::size_t> wrongKey() const { return wrongKey_; }
  // Whether the field's reports showed the text in place: up to its last key, each key's own
  // character where it goes (a report vouches for the keys before it), and no other character
  // in a key's place. The place alone shows no character.
  bool showsEveryKey() const { return shownEnd_ == scalars_.size() && !wrongKey_; }
  std::size_t size() const { return scalars_.size(); }

private:
  // The key whose character starts at the offset in one of the counts.
  std::optional<std::size_t> keyAt(std::size_t offset, std::size_t count) const;
  // How many keys' characters end at or before the offset in one of the counts, where one ends
  // right there (or the offset is the text's start); absent anywhere else.
  std::optional<std::size_t> keysEndingAt(std::size_t offset, std::size_t count) const;
  void noteWrong(std::size_t key);

  // Whether the field shows the scalar in the key's place: its own character, or its keycode's
  // previous one.
  bool isKey(std::size_t key, char32_t shown) const;

  std::vector<char32_t> scalars_;
  // What each key's keycode carried before, where known.
  std::vector<std::optional<char32_t>> previous_;
  // Each key's offset, and the end's, counted in scalars and in UTF-16 units.
  std::array<std::vector<std::size_t>, 2> offsets_;
  std::size_t handled_ = 0;
  // One past the last key whose character a report showed in its place.
  std::size_t shownEnd_ = 0;
  std::optional<std::size_t> wrongKey_;
};

} // namespace quillon
