#pragma once
// A spelling hint for the voice clean-up: a heard reading and the word it should be written
// as. The word book and the usage features of key input produce hints; the clean-up prompts and
// the voice name fix consume them. Kept here, below all three, so that its producers link
// nothing of the voice clean-up.

#include <string>

namespace tessel::NameHints {

struct Hint {
  std::string reading; // a heard reading, in hiragana
  std::string word;    // how that reading should be written

  bool operator==(const Hint&) const = default;
};

} // namespace tessel::NameHints
