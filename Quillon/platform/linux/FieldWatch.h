#pragma once
// A text field as typing into it should leave it: a way to read what the field holds where the
// text goes (the stretch around the caret or the selection), and what it should come to hold
// there. And where a field's caret is, to tell when it has handled a key.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct FieldWatch {
  // What the field holds there now; absent when it cannot be read. A field that hides its text
  // (a password field) gives a stand-in that tells only its length.
  std::function<std::optional<std::string>()> read;
  // Each form the stretch may take once the text is in; the first is the text as typed in
  // place.
  std::vector<std::string> expected;
  // Whether the field reported each character typed in its place, as it inserted it: the text is
  // there, also while the field cannot be read (its application stalls and is set aside). Empty
  // where nobody follows the field's reports.
  std::function<bool()> reportedInPlace;
};

// The focused field's length and the range a text put in now would replace (the selection, else
// the caret), in its toolkit's units: a key the field has handled changes one of them, unless
// it does nothing there.
struct FieldPlace {
  int characterCount = 0;
  int start = 0;
  int end = 0;
  bool operator==(const FieldPlace&) const = default;
};

} // namespace quillon
